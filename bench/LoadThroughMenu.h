#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

#include <string>

// Opens `scene` as a player reaches it: the menu first, whose start applies the graphics quality chosen in
// SaveState::settingsbutton (engine quality level and shadows), then the scene itself.
inline void loadThroughMenu(gh::Engine& engine, const std::string& scene)
{
    engine.scenes().loadSceneNow("Menu");
    engine.runFrame(gh::Time::kHeadlessFrame);
    if (scene == "Menu")
        return;
    engine.scenes().loadSceneNow(scene);
    engine.runFrame(gh::Time::kHeadlessFrame);
}
