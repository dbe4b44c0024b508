#pragma once

#include "levels/LevelManager.h"

/// Runs the open world: activates the chosen truck, shows the chosen steering control, applies the
/// quality (view distance, fog, scenery), and serves the pause panel.
class OpenWorldManager : public LevelManager
{
public:
    static void describe(gh::TypeBuilder<OpenWorldManager>& t);
    void start() override;

    void TogglePauseMenu();
    void ToMenuAndSave();
    void RestartLevelAndSave();

    gh::Handle<gh::SceneObject> leftRightButtons;
    gh::Handle<gh::SceneObject> volanButton;
    gh::Handle<gh::SceneObject> highSettingsObjects;
    gh::Handle<gh::SceneObject> ultraSettingsObjects;
    gh::Handle<gh::SceneObject> pauseMenu;
    gh::Handle<gh::SceneObject> totalScoreText;

private:
    [[nodiscard]] const gh::Handle<gh::SceneObject>& pausePanelObject() const override { return pauseMenu; }
};
