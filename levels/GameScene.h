#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class CanvasGroup;
}

/// Fades its scene in from an opaque layer over `fadeInDurration` seconds and offers a plain way back to
/// the menu.
class GameScene : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<GameScene>& t);
    void start() override;
    void update() override;

    /// Back to the menu (time running again first, so the menu never starts frozen).
    void ExitScene();

private:
    gh::Handle<gh::CanvasGroup> fadeGroup;
    float fadeInDurration = 2.0f; ///< seconds
    bool gameStarted = false;
};
