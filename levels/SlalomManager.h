#pragma once

#include "levels/LevelManager.h"

/// Runs the slalom: clears the level score, shows the totals, the chosen truck, steering control and
/// view distance, and serves the pause panel (which keeps time stopped once the run has ended).
class SlalomManager : public LevelManager
{
public:
    static void describe(gh::TypeBuilder<SlalomManager>& t);
    void start() override;

    void TogglePauseMenu();
    void ExitSlalom();
    void RestartLevel();
    void RateGame();

    gh::Handle<gh::SceneObject> leftRight;
    gh::Handle<gh::SceneObject> volan;
    gh::Handle<gh::SceneObject> pauseMenu;
    gh::Handle<gh::SceneObject> totalScoreText;
    gh::Handle<gh::SceneObject> levelScoreText;

private:
    [[nodiscard]] const gh::Handle<gh::SceneObject>& pausePanelObject() const override { return pauseMenu; }
};
