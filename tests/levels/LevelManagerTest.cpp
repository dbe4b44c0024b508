/*
 * Runs the level managers through real engine frames and checks what they do to the scene, the
 * time scale, the static scores and the stored preferences. A manager's object fields and the
 * settings it reads must be in place before its first frame, because start-up happens there.
 * Operations are then called directly, or window events are fed in. A scene load by name takes
 * effect only when a frame runs, so the scene's name is checked one frame after the operation that
 * asked for it.
 */
#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "levels/GameScene.h"
#include "levels/OpenWorldManager.h"
#include "levels/PracticeManager.h"
#include "levels/RaceManager.h"
#include "levels/SlalomManager.h"
#include "platform/app/AppLifecycle.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/GameFixture.h"

#include <SDL2/SDL.h>

namespace
{

using LevelTest = GameFixture;

// Start-up maps the quality setting to a view distance, fog and optional objects. For the open
// world, quality 1 gives a far plane of 240, keeps the high object and hides the ultra one. A
// setting outside 0 to 2 changes nothing.
TEST_F(LevelTest, QualityTablePerManager)
{
    struct Row
    {
        const char* manager;
        int quality;
        float farClip;
        bool high;
        bool ultra;
    };
    // Only the open world is handed the ultra object and the slalom is handed neither, so in the
    // other rows a true in those columns just means that the object stayed as created.
    const Row rows[] = {
        {"open", 0, 170, false, false},    {"open", 1, 240, true, false},    {"open", 2, 370, false, true},
        {"practice", 0, 180, false, true}, {"practice", 1, 270, true, true}, {"practice", 2, 360, true, true},
        {"race", 0, 180, false, true},     {"race", 2, 360, true, true},     {"slalom", 1, 270, true, true},
        {"slalom", 2, 360, true, true},    {"open", 5, 1000, true, true},    {"race", -1, 1000, true, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string(row.manager) + " at quality " + std::to_string(row.quality));
        // The far plane of 1000 and fog off are the "untouched" values: no valid quality in the
        // table ends with either, so the rows for 5 and -1 can tell that nothing was written.
        camera->farClipPlane = 1000.0f;
        gh::RenderSettings::of(engine.activeScene()).fog = false;
        SaveState::settingsbutton = row.quality;
        auto high = make("high");
        auto ultra = make("ultra");
        const std::string kind = row.manager;
        auto& o = engine.activeScene().createObject("manager");
        if (kind == "open")
        {
            auto& m = o.addComponent<OpenWorldManager>();
            m.highSettingsObjects = high;
            m.ultraSettingsObjects = ultra;
        }
        else if (kind == "practice")
            o.addComponent<PracticeManager>().highSettingsObjects = high;
        else if (kind == "race")
            o.addComponent<RaceManager>().highSettingsObjects = high;
        else
            o.addComponent<SlalomManager>();
        frames(1);
        const bool valid = row.quality >= 0 && row.quality <= 2;
        EXPECT_FLOAT_EQ(camera->farClipPlane, row.farClip);
        EXPECT_EQ(gh::RenderSettings::of(engine.activeScene()).fog, valid);
        EXPECT_EQ(high->activeSelf(), row.high);
        EXPECT_EQ(ultra->activeSelf(), row.ultra);
        // The old manager is removed and a frame run before the next row resets the camera and fog
        // that they share.
        o.destroy();
        frames(1);
    }
}

// A missing "Controller" counts as 0 and shows the buttons, while 1 shows the wheel. An unknown
// value such as 7 switches neither off, so both stay active as they were made.
TEST_F(LevelTest, ControlSchemeShowsOneSteeringControl)
{
    struct Row
    {
        int stored; // -1: absent
        bool buttons;
        bool wheel;
    };
    // The absent row has to come first: the store starts empty and nothing in the loop deletes the
    // key once a later row has set it.
    for (const Row row : {Row{-1, true, false}, Row{0, true, false}, Row{1, false, true}, Row{7, true, true}})
    {
        if (row.stored >= 0)
        {
            ASSERT_TRUE(prefs->setInt("Controller", row.stored));
        }
        auto buttons = make("buttons");
        auto wheel = make("wheel");
        auto& m = engine.activeScene().createObject("manager").addComponent<PracticeManager>();
        m.leftRight = buttons;
        m.volan = wheel;
        frames(1);
        EXPECT_EQ(buttons->activeSelf(), row.buttons) << row.stored;
        EXPECT_EQ(wheel->activeSelf(), row.wheel) << row.stored;
    }
}

// The race switches the chosen truck on and the rest off, whereas the open world only switches the
// chosen one on. Flags count from 1 and the lists from 0, so flag 5 is entry 4.
TEST_F(LevelTest, RaceActivatesOnlyTheChosenTruckOthersOnlyActivate)
{
    MenuScene::setTruckFlag(5);
    auto& race = engine.activeScene().createObject("race").addComponent<RaceManager>();
    auto raceTrucks = trucksFor(race, true);
    auto& open = engine.activeScene().createObject("open").addComponent<OpenWorldManager>();
    auto openTrucks = trucksFor(open, false);
    // This truck is not the chosen one, so its staying active shows that the open world turns
    // nothing off.
    openTrucks[2]->setActive(true);
    frames(1);
    for (int i = 0; i < 17; ++i)
    {
        EXPECT_EQ(raceTrucks[i]->activeSelf(), i == 4) << "race truck " << i + 1;
        EXPECT_EQ(openTrucks[i]->activeSelf(), i == 4 || i == 2) << "open-world truck " << i + 1;
    }

    // With every flag cleared the race has no choice to act on, and must leave all its trucks
    // active instead of hiding them.
    for (bool* flag : MenuScene::truckFlags())
        *flag = false;
    auto& untouched = engine.activeScene().createObject("race2").addComponent<RaceManager>();
    auto asCreated = trucksFor(untouched, true);
    frames(1);
    for (auto* truck : asCreated)
        EXPECT_TRUE(truck->activeSelf()) << "no flag set: no truck touched";
}

TEST_F(LevelTest, PausingTwiceLeavesTimeRunningAndLeavingUnpauses)
{
    auto& open = engine.activeScene().createObject("open").addComponent<OpenWorldManager>();
    open.pauseMenu = make("pause");
    auto& practice = engine.activeScene().createObject("practice").addComponent<PracticeManager>();
    practice.pausePanel = make("pause panel");
    frames(1);
    // The menu was created active, so it is start-up that hid it.
    EXPECT_FALSE(open.pauseMenu->activeSelf());
    // Both managers write the engine's one time scale, so each pause must be undone before the
    // next begins. The second round shows that the toggle comes back to where it started.
    for (int i = 0; i < 2; ++i)
    {
        open.TogglePauseMenu();
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        EXPECT_TRUE(open.pauseMenu->activeSelf());
        open.TogglePauseMenu();
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
        practice.OpenPausePanel();
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        practice.ClosePausePanel();
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
    }
    // Paused once more, so that the time scale of 1 below can only come from the restart itself.
    open.TogglePauseMenu();
    open.RestartLevelAndSave();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "Level") << "reloaded by its own name";
}

TEST_F(LevelTest, SlalomRestartDoesNotSaveButExitDoes)
{
    auto& slalom = engine.activeScene().createObject("slalom").addComponent<SlalomManager>();
    slalom.totalScoreText = label("total");
    slalom.levelScoreText = label("level");
    // A leftover score from an earlier run: start-up must clear it to 0, yet keep the running
    // total of 120.
    ScoringSystem::levelScore = 55;
    TotalScoreOpenWorld::totalScoreOpenWorld = 120;
    frames(1);
    EXPECT_EQ(ScoringSystem::levelScore, 0);
    EXPECT_EQ(textOf(slalom.totalScoreText), "120");
    EXPECT_EQ(textOf(slalom.levelScoreText), "0");

    // The record is compared in its raw stored form, so any write that changes it shows up.
    const auto before = prefs->rawValue("save");
    // The gold in memory now differs from the stored gold, so a save during the restart would
    // alter the record.
    SaveManager::Instance->state->gold = 999;
    ScoringSystem::levelScore = 30;
    slalom.RestartLevel();
    EXPECT_EQ(ScoringSystem::levelScore, 0);
    EXPECT_EQ(prefs->rawValue("save"), before) << "a slalom restart writes nothing";
    frames(1);

    // The restart has replaced the scene and the first manager went with it, so leaving needs a
    // new one.
    auto& again = engine.activeScene().createObject("slalom").addComponent<SlalomManager>();
    frames(1);
    SaveManager::Instance->state->gold = 999; // the start reloaded the record
    again.ExitSlalom();
    // Checked before the next frame, so the save has to happen inside ExitSlalom and not during
    // the scene change.
    EXPECT_NE(prefs->rawValue("save"), before);
    frames(1);
    EXPECT_EQ(engine.activeScene().name(), "Menu");
}

// Start-up turns the lights and music off and the barriers on. The reds then light one by one at
// about one-second steps, the second barrier drops shortly after the third red, and finally green
// and the music replace the reds and the first barrier.
TEST_F(LevelTest, CountdownLightsBarriersAndMusicOnTimeHeldByPause)
{
    auto& race = engine.activeScene().createObject("race").addComponent<RaceManager>();
    race.rosu1 = make("red1");
    race.rosu2 = make("red2");
    race.rosu3 = make("red3");
    race.verde = make("green");
    race.piedica = make("barrier1", false);
    race.piedica2 = make("barrier2", false);
    race.raceMusic = make("music");
    race.musicButton = make("music on");
    race.noMusicButton = make("music off", false);
    race.truck1Oponent = make("opponent", false);
    // One digit per object in the order listed, 1 for active: "1100110" is two reds lit, green
    // off, both barriers up and no music.
    auto state = [&]
    {
        std::string s;
        for (auto* h :
             {&race.rosu1, &race.rosu2, &race.rosu3, &race.verde, &race.piedica, &race.piedica2, &race.raceMusic})
            s += (*h)->activeSelf() ? '1' : '0';
        return s;
    };
    frames(1); // set-up; the countdown starts with the scene
    EXPECT_EQ(state(), "0000110");
    EXPECT_TRUE(race.truck1Oponent->activeSelf());
    EXPECT_TRUE(race.noMusicButton->activeSelf());
    EXPECT_FALSE(race.musicButton->activeSelf());
    // Seconds into the race → lights, barriers, music (r1 r2 r3 green barrier1 barrier2 music).
    const std::pair<float, const char*> timeline[] = {{0.9f, "0000110"}, {1.1f, "1000110"}, {2.1f, "1100110"},
                                                      {3.1f, "1110110"}, {3.4f, "1110100"}, {4.1f, "0001001"},
                                                      {6.0f, "0001001"}};
    // Starts at one frame because the set-up frame above already counted towards the countdown.
    float elapsed = 1.0f / 60.0f;
    for (const auto& [at, expected] : timeline)
    {
        // The small margin absorbs rounding in the summed frame times, which could otherwise run
        // one frame too many.
        while (elapsed + 1e-4f < at)
        {
            frames(1);
            elapsed += 1.0f / 60.0f;
        }
        EXPECT_EQ(state(), expected) << "at " << at << " s";
        // An exact comparison works here because `at` holds the same literal as the table.
        if (at == 2.1f)
        {
            race.OpenPausePanel();
            // These 120 frames are two seconds, enough to reach the 4.1 s state if the pause did
            // not hold the countdown. They are not added to elapsed, since race time stands still.
            frames(120);
            EXPECT_EQ(state(), "1100110") << "held while paused";
            race.ClosePausePanel();
        }
    }
}

// The stored race number becomes the larger of its old value and the race opened: 2 with ToRace3
// gives 3, but 6 with ToRace4 stays 6. ToMenuFinishedAllRaces opens race 5, so 3 becomes 5 and 7
// stays.
TEST_F(LevelTest, GoingOnOpensTheNextRaceAndPaysTheRewardIntoTheSavedGold)
{
    // The saved gold as a fresh load of the record reads it.
    auto savedGold = [&]
    {
        // Loading replaces the state in memory with the stored record, so gold that was never
        // saved cannot pass the check.
        SaveManager::Instance->Load();
        return SaveManager::Instance->state->gold;
    };
    struct Row
    {
        int stored; // -1 absent
        void (RaceManager::*op)();
        int expected;
        const char* scene;
    };
    const Row rows[] = {
        {-1, &RaceManager::ToRace2, 2, "Race2"},
        {6, &RaceManager::ToRace4, 6, "Race4"},
        {2, &RaceManager::ToRace3, 3, "Race3"},
        {3, &RaceManager::ToMenuFinishedAllRaces, 5, "Menu"},
        {7, &RaceManager::ToMenuFinishedAllRaces, 7, "Menu"},
        {7, &RaceManager::ToRace8, 8, "Race8"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.scene);
        const bool stored =
            row.stored < 0 ? prefs->deleteKey("UnlockedRace") : prefs->setInt("UnlockedRace", row.stored);
        ASSERT_TRUE(stored);
        // Stored gold and running total both start at 1000, so the reward of 300 must bring each
        // to 1300.
        SaveManager::Instance->state->gold = 1000;
        SaveManager::Instance->Save();
        TotalScoreOpenWorld::totalScoreOpenWorld = 1000;
        // Time is stopped as it would be at an open panel, so the later 1 shows that the operation
        // released it.
        engine.time().setTimeScale(0.0f);
        auto& race = engine.activeScene().createObject("race").addComponent<RaceManager>();
        (race.*row.op)();
        EXPECT_EQ(prefs->getInt("UnlockedRace"), row.expected);
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 1300);
        EXPECT_EQ(savedGold(), 1300) << "the reward is saved before the scene is left";
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
        // Brings in the scene asked for, and the next row's manager is then created there.
        frames(1);
        EXPECT_EQ(engine.activeScene().name(), row.scene);
    }
    // Leaving a won race any other way pays nothing.
    const std::pair<void (RaceManager::*)(), const char*> others[] = {{&RaceManager::RestartRace3, "Race3"},
                                                                      {&RaceManager::ToMainMenu, "Menu"}};
    // These continue from what the last row left, 1300 gold and race 8. A reward paid by mistake
    // would show as 1600.
    for (const auto& [op, scene] : others)
    {
        SCOPED_TRACE(scene);
        auto& race = engine.activeScene().createObject("race").addComponent<RaceManager>();
        (race.*op)();
        EXPECT_EQ(TotalScoreOpenWorld::totalScoreOpenWorld, 1300);
        EXPECT_EQ(savedGold(), 1300);
        EXPECT_EQ(prefs->getInt("UnlockedRace"), 8);
        frames(1);
        EXPECT_EQ(engine.activeScene().name(), scene);
    }
}

// Each button is shown only when it has something to do: musicButton while the music is off,
// noMusicButton while it plays.
TEST_F(LevelTest, MusicButtonsSwapAndTheFadeRunsForTwoSeconds)
{
    auto& race = engine.activeScene().createObject("race").addComponent<RaceManager>();
    race.raceMusic = make("music");
    race.musicButton = make("on");
    race.noMusicButton = make("off");
    frames(1);
    race.StopMusic();
    EXPECT_FALSE(race.raceMusic->activeSelf());
    EXPECT_TRUE(race.musicButton->activeSelf());
    EXPECT_FALSE(race.noMusicButton->activeSelf());
    race.StartMusic();
    EXPECT_TRUE(race.raceMusic->activeSelf());
    EXPECT_FALSE(race.musicButton->activeSelf());
    EXPECT_TRUE(race.noMusicButton->activeSelf());

    engine.scenes().loadScene("Faded");
    // The load must finish first, or the fade objects would be created in the scene being left.
    frames(1);
    auto& fade = engine.activeScene().createObject("fade").addComponent<gh::CanvasGroup>();
    engine.activeScene().createObject("scene").addComponent<GameScene>();
    frames(1);
    // The alpha falls evenly from 1 to 0 over two seconds, so one frame takes off (1/60)/2,
    // leaving about 0.992.
    EXPECT_NEAR(fade.alpha, 1.0f - (1.0f / 60.0f) / 2.0f, 1e-3f);
    // Sixty frames in all make one second, half of the fade.
    frames(59);
    EXPECT_NEAR(fade.alpha, 0.5f, 1e-3f);
    // One frame past the two seconds, so this also shows that the alpha stops at 0 and does not go
    // negative.
    frames(61);
    EXPECT_FLOAT_EQ(fade.alpha, 0.0f);
}

// Turning away from a level in play (focus lost, minimised, the app sent to the background) shows its pause
// panel and stops time; coming back leaves it paused for the player to resume; a level whose time already
// stands (paused, or ended) is left as it is.
TEST_F(LevelTest, EveryLevelPausesWhenThePlayerTurnsAway)
{
    const auto windowEvent = [](SDL_WindowEventID id)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    };
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    const SDL_Event awayEvents[] = {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                    background};
    // Every manager meets every event twice, with time running and with time stopped, which makes
    // 24 cases.
    for (const char* kind : {"open", "practice", "race", "slalom"})
        for (const SDL_Event& away : awayEvents)
            for (const bool stoodStill : {false, true})
            {
                SCOPED_TRACE(std::string(kind) + " event " + std::to_string(away.type) +
                             (stoodStill ? ", time already stopped" : ""));
                auto panel = make("pause", false);
                auto& o = engine.activeScene().createObject("manager");
                const std::string k = kind;
                if (k == "open")
                    o.addComponent<OpenWorldManager>().pauseMenu = panel;
                else if (k == "practice")
                    o.addComponent<PracticeManager>().pausePanel = panel;
                else if (k == "race")
                    o.addComponent<RaceManager>().pausePanel = panel;
                else
                    o.addComponent<SlalomManager>().pauseMenu = panel;
                frames(1);
                // Set after the start-up frame, so nothing done during start-up can change the
                // case being tested.
                engine.time().setTimeScale(stoodStill ? 0.0f : 1.0f);

                gh::AppLifecycle lifecycle(engine, nullptr);
                lifecycle.handleEvent(away);
                // Stopped time is what marks a level as already paused or ended, so in that case
                // the panel stays hidden.
                EXPECT_EQ(panel->activeSelf(), !stoodStill);
                EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);
                SDL_Event back{};
                back.type = SDL_APP_DIDENTERFOREGROUND;
                lifecycle.handleEvent(back);
                // Both ways of coming back are sent, and neither may hide the panel or restart
                // time.
                lifecycle.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
                EXPECT_EQ(panel->activeSelf(), !stoodStill) << "the level waits for the player";
                EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.0f);

                // The manager must be gone before the next case, or it would answer that case's
                // event too. Time is set running again for the frame and the next start-up.
                o.destroy();
                panel->destroy();
                engine.time().setTimeScale(1.0f);
                frames(1);
            }
}

} // namespace
