/*
 * Runs a race from the countdown to the move to the next scene. start() resets the lights,
 * barriers and music and holds the computer drivers; update() then counts timeLeft down, adds the
 * red lights and, at zero, shows the green one and releases the drivers. The result operations go
 * through goOn(), which records progress and pays the reward, or through restart(), which does
 * neither. The green light object also matters outside this class: RaceStanding starts its clock
 * when it sees it active.
 */
#include "levels/RaceManager.h"

#include "driving/ComputerDriver.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/SaveManager.h"
#include "progress/SaveState.h"

namespace
{
constexpr std::array<float, 3> kRaceFarClip = {180.0f, 270.0f, 360.0f};
// Key of the stored progress: the highest race number goOn() has written. Changing the text would
// lose sight of progress already stored.
constexpr const char* kUnlockedRace = "UnlockedRace";
} // namespace

void RaceManager::describe(gh::TypeBuilder<RaceManager>& t)
{
    describeTrucks(t);
    t.field("leftRight", &RaceManager::leftRight)
        .field("volan", &RaceManager::volan)
        .field("highSettingsObjects", &RaceManager::highSettingsObjects)
        .field("pausePanel", &RaceManager::pausePanel)
        .field("truck1Oponent", &RaceManager::truck1Oponent)
        .field("rosu1", &RaceManager::rosu1)
        .field("rosu2", &RaceManager::rosu2)
        .field("rosu3", &RaceManager::rosu3)
        .field("verde", &RaceManager::verde)
        .field("piedica", &RaceManager::piedica)
        .field("piedica2", &RaceManager::piedica2)
        .field("raceMusic", &RaceManager::raceMusic)
        .field("musicButton", &RaceManager::musicButton)
        .field("noMusicButton", &RaceManager::noMusicButton)
        .readOnly("timeLeft", &RaceManager::timeLeft)
        .readOnly("timerstop", &RaceManager::timerstop)
        .operation("OpenPausePanel", &RaceManager::OpenPausePanel)
        .operation("ClosePausePanel", &RaceManager::ClosePausePanel)
        .operation("ToMainMenu", &RaceManager::ToMainMenu)
        .operation("RateGame", &RaceManager::RateGame)
        .operation("StopMusic", &RaceManager::StopMusic)
        .operation("StartMusic", &RaceManager::StartMusic)
        .operation("ToRace2", &RaceManager::ToRace2)
        .operation("ToRace3", &RaceManager::ToRace3)
        .operation("ToRace4", &RaceManager::ToRace4)
        .operation("ToRace5", &RaceManager::ToRace5)
        .operation("ToRace6", &RaceManager::ToRace6)
        .operation("ToRace7", &RaceManager::ToRace7)
        .operation("ToRace8", &RaceManager::ToRace8)
        .operation("ToMenuFinishedAllRaces", &RaceManager::ToMenuFinishedAllRaces)
        .operation("RestartRace", &RaceManager::RestartRace)
        .operation("RestartRace2", &RaceManager::RestartRace2)
        .operation("RestartRace3", &RaceManager::RestartRace3)
        .operation("RestartRace4", &RaceManager::RestartRace4)
        .operation("RestartRace5", &RaceManager::RestartRace5)
        .operation("RestartRace6", &RaceManager::RestartRace6)
        .operation("RestartRace7", &RaceManager::RestartRace7)
        .operation("RestartRace8", &RaceManager::RestartRace8);
}

void RaceManager::start()
{
    raceSetUp();
    applyControlScheme(leftRight, volan);
    // Any nonzero quality shows the High scenery, but only when the view distance was applied.
    if (applyViewDistance(kRaceFarClip))
        setActive(highSettingsObjects, SaveState::settingsbutton != 0);
    activateChosenTruck(true);
}

// Puts the scene into its pre-start state whatever was left active in it. It does not set
// timeLeft, which relies on its initial value of 4 seconds.
void RaceManager::raceSetUp()
{
    setActive(raceMusic, false);
    setActive(rosu1, false);
    setActive(rosu2, false);
    setActive(rosu3, false);
    setActive(verde, false);
    setActive(piedica, true);
    setActive(piedica2, true);
    // Despite its name, true means that the countdown is running; update() does nothing while it
    // is false.
    timerstop = true;
    setActive(musicButton, false);
    setActive(noMusicButton, true);
    setActive(truck1Oponent, true);
    holdDrivers(true);
}

// Goes through all the scene's objects rather than a kept list, which is affordable because it
// runs just twice a race: at set-up and at the green light. A driver added between those calls
// would not be held.
void RaceManager::holdDrivers(bool hold)
{
    for (const auto& o : scene().objects())
        if (auto* driver = o->getComponent<ComputerDriver>())
            driver->HoldAtStart(hold);
}

void RaceManager::update()
{
    if (!timerstop)
        return;
    // The first second, from 4 down to 3, shows no light; it gives the player a moment before the
    // sequence begins.
    if (timeLeft >= 0.0f)
        timeLeft -= engine().time().deltaTime();
    // The bands do not overlap, and a later one leaves the earlier lights on, so the reds add up:
    // 2.9 lights rosu1, 1.9 adds rosu2 and 0.9 adds rosu3.
    if (timeLeft > 2.0f && timeLeft <= 3.0f)
        setActive(rosu1, true);
    if (timeLeft > 1.0f && timeLeft <= 2.0f)
        setActive(rosu2, true);
    if (timeLeft > 0.0f && timeLeft <= 1.0f)
        setActive(rosu3, true);
    if (timeLeft >= 0.0f && timeLeft <= 0.7f)
        setActive(piedica2, false);
    // The last step usually overshoots zero, for example from 0.01 to -0.006, so the test is for
    // zero or below rather than for equality.
    if (timeLeft <= 0.0f)
    {
        setActive(rosu1, false);
        setActive(rosu2, false);
        setActive(rosu3, false);
        setActive(verde, true);
        setActive(raceMusic, true);
        setActive(piedica, false);
        // The drivers go in the same update that shows the green light, so neither truck's
        // computer driver gets a head start on the signal.
        holdDrivers(false);
        // Ends the countdown for good: later updates return at once, so the lights and music are
        // not switched again from here.
        timerstop = false;
        // Drops the overshoot, so the published timeLeft rests at exactly 0.
        timeLeft = 0.0f;
    }
}

void RaceManager::OpenPausePanel()
{
    showPause(pausePanel, true);
}

void RaceManager::ClosePausePanel()
{
    showPause(pausePanel, false);
}

void RaceManager::ToMainMenu()
{
    leaveTo("Menu", true);
}

void RaceManager::RateGame()
{
    openStorePage();
}

// The two buttons trade places with the music, so the one on show offers the opposite of the
// current state. StartMusic() is the exact reverse.
void RaceManager::StopMusic()
{
    setActive(noMusicButton, false);
    setActive(musicButton, true);
    setActive(raceMusic, false);
}

void RaceManager::StartMusic()
{
    setActive(noMusicButton, true);
    setActive(musicButton, false);
    setActive(raceMusic, true);
}

// `race` is the race being opened, not the one just driven. The unlock and the reward are
// independent: with no preference store, or a failed write, the gold is still paid and the scene
// still changes.
void RaceManager::goOn(int race, const std::string& sceneName)
{
    // Normal speed comes back first, whatever time scale the race ended with.
    engine().time().setTimeScale(1.0f);
    // Progress only ever rises. Opening race 3 with 2 stored writes 3, while with 5 stored nothing
    // is written, so replaying an early race locks nothing again.
    if (gh::PreferenceStore* prefs = engine().service<gh::PreferenceStore>())
        if (prefs->getInt(kUnlockedRace) <= race - 1 && !prefs->setInt(kUnlockedRace, race))
            engine().log().warning("could not store the race progress: " + prefs->lastError());
    // The reward must be added before keepGold() is handed the total: 1200 becomes 1500, and 1500
    // is what gets kept.
    TotalScoreOpenWorld::totalScoreOpenWorld += kRaceReward;
    // The reward becomes saved gold here: the next scene's total-score display starts from the saved gold.
    SaveManager::keepGold(TotalScoreOpenWorld::totalScoreOpenWorld);
    leaveTo(sceneName, false);
}

// Unlike goOn(), this pays no reward and leaves the stored progress alone.
void RaceManager::restart(const std::string& sceneName)
{
    leaveTo(sceneName, true);
}

void RaceManager::ToRace2()
{
    goOn(2, "Race2");
}

void RaceManager::ToRace3()
{
    goOn(3, "Race3");
}

void RaceManager::ToRace4()
{
    goOn(4, "Race4");
}

void RaceManager::ToRace5()
{
    goOn(5, "Race5");
}

void RaceManager::ToRace6()
{
    goOn(6, "Race6");
}

void RaceManager::ToRace7()
{
    goOn(7, "Race7");
}

void RaceManager::ToRace8()
{
    goOn(8, "Race8");
}

void RaceManager::ToMenuFinishedAllRaces()
{
    goOn(5, "Menu");
}

// Each restart names its scene outright, so a result panel must be wired to the operation of its
// own race.
void RaceManager::RestartRace()
{
    restart("Race1");
}

void RaceManager::RestartRace2()
{
    restart("Race2");
}

void RaceManager::RestartRace3()
{
    restart("Race3");
}

void RaceManager::RestartRace4()
{
    restart("Race4");
}

void RaceManager::RestartRace5()
{
    restart("Race5");
}

void RaceManager::RestartRace6()
{
    restart("Race6");
}

void RaceManager::RestartRace7()
{
    restart("Race7");
}

void RaceManager::RestartRace8()
{
    restart("Race8");
}
