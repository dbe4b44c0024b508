#pragma once

#include "levels/LevelManager.h"

/// Runs a race: the common level set-up, then the start countdown (three red lights one per second, a
/// green one, the barriers lifted, the music on), and the result panels' operations: the next race with
/// its reward and the unlocking of the race series, a restart, the menu. The computer drivers of the race
/// (the opponent's, and the player's autopilot) are held at the start until the green light.
class RaceManager : public LevelManager
{
public:
    static constexpr int kRaceReward = 300;

    static void describe(gh::TypeBuilder<RaceManager>& t);
    void start() override;
    void update() override;

    void OpenPausePanel();
    void ClosePausePanel();
    void ToMainMenu();
    void RateGame();
    void StopMusic();
    void StartMusic();
    void ToRace2();
    void ToRace3();
    void ToRace4();
    void ToRace5();
    void ToRace6();
    void ToRace7();
    void ToRace8();
    void ToMenuFinishedAllRaces();
    void RestartRace();
    void RestartRace2();
    void RestartRace3();
    void RestartRace4();
    void RestartRace5();
    void RestartRace6();
    void RestartRace7();
    void RestartRace8();

    gh::Handle<gh::SceneObject> leftRight;
    gh::Handle<gh::SceneObject> volan;
    gh::Handle<gh::SceneObject> highSettingsObjects;
    gh::Handle<gh::SceneObject> pausePanel;
    gh::Handle<gh::SceneObject> truck1Oponent;
    gh::Handle<gh::SceneObject> rosu1;
    gh::Handle<gh::SceneObject> rosu2;
    gh::Handle<gh::SceneObject> rosu3;
    gh::Handle<gh::SceneObject> verde;
    gh::Handle<gh::SceneObject> piedica;
    gh::Handle<gh::SceneObject> piedica2;
    gh::Handle<gh::SceneObject> raceMusic;
    gh::Handle<gh::SceneObject> musicButton;
    gh::Handle<gh::SceneObject> noMusicButton;

private:
    void raceSetUp();
    /// Holds every computer driver of the race at the start (the countdown), or lets them go (green).
    void holdDrivers(bool hold);
    /// Opens race `race` in the series (when the stored progress is below it), pays the reward into the running
    /// total and the saved gold, saves and loads `scene`.
    void goOn(int race, const std::string& sceneName);
    void restart(const std::string& sceneName);

    float timeLeft = 4.0f; ///< seconds until the green light
    bool timerstop = false;

    [[nodiscard]] const gh::Handle<gh::SceneObject>& pausePanelObject() const override { return pausePanel; }
};
