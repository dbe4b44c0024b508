#pragma once

#include "levels/LevelManager.h"
#include "platform/core/Preparable.h"

/// Runs the open world: activates the chosen truck, shows the chosen steering control, applies the
/// quality (view distance, fog, scenery), and serves the pause panel.
class OpenWorldManager : public LevelManager, public gh::Preparable
{
public:
    static void describe(gh::TypeBuilder<OpenWorldManager>& t);
    void start() override;
    /// The quality's scenery that start() switches on and off.
    void addStartSwitches(StartSwitches& out) const override;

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
    /// The scenery objects of the chosen quality with the state start() gives them (none for a quality out
    /// of range): Ultra shows its own scenery instead of, not beside, the High scenery.
    [[nodiscard]] std::vector<std::pair<gh::SceneObject*, bool>> qualityScenery() const;
    [[nodiscard]] const gh::Handle<gh::SceneObject>& pausePanelObject() const override { return pauseMenu; }
};
