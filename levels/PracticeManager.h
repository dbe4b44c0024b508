#pragma once

#include "levels/LevelManager.h"

/// Runs a practice circuit: the chosen truck, steering control and quality, and the pause panel.
class PracticeManager : public LevelManager
{
public:
    static void describe(gh::TypeBuilder<PracticeManager>& t);
    void start() override;

    void OpenPausePanel();
    void ClosePausePanel();
    void RestartPractice1();
    void RestartPractice2();
    void ToMainMenu();

    gh::Handle<gh::SceneObject> leftRight;
    gh::Handle<gh::SceneObject> volan;
    gh::Handle<gh::SceneObject> highSettingsObjects;
    gh::Handle<gh::SceneObject> pausePanel;

private:
    [[nodiscard]] const gh::Handle<gh::SceneObject>& pausePanelObject() const override { return pausePanel; }
};
