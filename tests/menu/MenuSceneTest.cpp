/*
 * Drives the menu scene through its button methods and whole engine frames, then compares what is
 * shown, saved and loaded with fixed expectations. State lives in three places that outlast a
 * single call: the record behind SaveManager, the key-value `prefs`, and the static fields of
 * SaveState and MenuScene. A case may therefore change one of them directly and step a frame, or
 * rebuild the menu, to see what is picked up. Start-up work happens in the first frame after a
 * build, so cases that depend on it step one frame before acting. Scene loads also need real time,
 * which is why the loops that wait for one mix frames with short sleeps.
 */
#include "menu/MenuScene.h"

#include "platform/app/LinkOpener.h"
#include "platform/core/AsyncLoad.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "tests/menu/MenuFixture.h"

#include <thread>
#include <tuple>

namespace
{

// Runs a check after every per-frame call of the frame, before the frame's end.
class LateProbe : public gh::Component
{
public:
    // Must be set before the probe's first frame: lateUpdate calls it unconditionally, and an
    // empty std::function throws when called.
    std::function<void()> onLate;
    void lateUpdate() override { onLate(); }
};

TEST_F(MenuTest, FirstRunShowsTruckOneGoldZeroAllLocksButtonsAndHigh)
{
    frames(1);
    EXPECT_EQ(menu->goldText->text, "0");
    EXPECT_EQ(menu->goldTextMainMenu->text, "0");
    EXPECT_EQ(shownTruck(), 1);
    EXPECT_TRUE(MenuScene::truck1);
    EXPECT_EQ(setFlags(), 1);
    EXPECT_TRUE(active(menu->race2LockedButton) && active(menu->race3LockedButton) && active(menu->race4LockedButton));
    EXPECT_TRUE(active(menu->leftRightText));
    EXPECT_TRUE(active(menu->leftRightHighlight));
    EXPECT_FALSE(active(menu->volanText));
    EXPECT_TRUE(active(menu->highSettingsButton));
    EXPECT_FALSE(active(menu->lowSettingsButton) || active(menu->ultraSettingsButton));
    EXPECT_FALSE(active(menu->settingsPannel) || active(menu->gameModePanel) || active(menu->rewardMenu));
    // Exactly one entry, so start-up reports the setting once. The logged 1 is not the engine's
    // quality level, which the quality test finds at 2 after start-up.
    EXPECT_EQ(engine.log().count("Settings level: 1"), 1);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
    EXPECT_EQ(rimMaterial->mainTexture, rims[0]);
}

TEST_F(MenuTest, ReturningInTheSameRunShowsTheLastTruck)
{
    frames(1);
    for (int i = 0; i < 4; ++i)
        menu->IncreaseTruckNum();
    // The stored number counts from 0 while shownTruck counts from 1: four steps from truck 1
    // store 4 and show truck 5.
    EXPECT_EQ(SaveState::truckNum, 4);
    // The frame after the request lets the scene change happen before build() makes the new menu,
    // so the menu is not created in a scene about to go. The static SaveState is what carries the
    // truck across.
    engine.scenes().loadScene("Menu");
    frames(1);
    build();
    frames(1);
    EXPECT_EQ(shownTruck(), 5);
    EXPECT_TRUE(MenuScene::truck5);
    EXPECT_EQ(setFlags(), 1);
    // Showing the remembered truck does not count as choosing it; SelectedTruck has to be called
    // for that.
    EXPECT_FALSE(MenuScene::truckSelected);
}

TEST_F(MenuTest, GoldLabelsFollowTheRecordOnlyWhileTruckThreeOrLaterIsShown)
{
    frames(1);
    // Written straight into the record, so no menu method is told of it; only the menu's own
    // per-frame refresh can bring the new amount into the labels.
    SaveManager::Instance->state->gold = 250;
    frames(1);
    EXPECT_EQ(menu->goldText->text, "0") << "truck 1 shown: no refresh";
    menu->IncreaseTruckNum();
    frames(1);
    EXPECT_EQ(menu->goldText->text, "0") << "truck 2 shown: no refresh";
    menu->IncreaseTruckNum();
    frames(1);
    EXPECT_EQ(menu->goldText->text, "250");
    EXPECT_EQ(menu->goldTextMainMenu->text, "250");
    // A negative amount is shown as it is, not clamped to 0.
    SaveManager::Instance->state->gold = -40;
    frames(1);
    EXPECT_EQ(menu->goldTextMainMenu->text, "-40");
}

TEST_F(MenuTest, FadeAndGlideTimings)
{
    // A frame of zero length runs start-up without using up any fade time, so alpha is still
    // exactly 1 and the checkpoints below count from a known zero.
    frames(1, 0.0f);
    EXPECT_FLOAT_EQ(fade->alpha, 1.0f);
    // Alpha falls by about 0.33 a second: 1 - 0.33 = 0.67 after one second and 0.34 after two. It
    // crosses zero near 3.03 s, so at 3.05 s it is about -0.007, within the tolerance of 0.0.
    const std::pair<float, float> fadeAt[] = {{1.0f, 0.67f}, {2.0f, 0.34f}, {3.05f, 0.0f}};
    float elapsed = 0.0f;
    for (const auto& [t, alpha] : fadeAt)
    {
        // The checkpoints are absolute times, so only the difference is played: 1 s, 1 s, then
        // 1.05 s.
        play(t - elapsed);
        elapsed = t;
        EXPECT_NEAR(fade->alpha, alpha, 0.01f) << "at " << t << " s";
    }
    play(2.0f);
    EXPECT_LT(fade->alpha, 0.0f) << "the value keeps falling; the layer shows it as clear";
    menu->NavigateTo(2);
    frames(1);
    // One frame covers a tenth of the remaining distance: from 0 toward 1280 that is 128. Screen 2
    // lies to the left, so the container moves right to bring it into view.
    EXPECT_NEAR(container->anchoredPosition.x, 128.0f, 1e-3f);
    // The jump also gives the next glide an exact start at 0, without which its first frame would
    // not land on -128.
    menu->SetCameraTo(0);
    EXPECT_EQ(container->anchoredPosition, glm::vec2(0.0f)) << "at once";
    menu->NavigateTo(1);
    frames(1);
    EXPECT_NEAR(container->anchoredPosition.x, -128.0f, 1e-3f);
    frames(43);
    // Each frame leaves nine tenths of the distance, and 0.9 to the 44th power is about 0.0097.
    // Roughly 12.4 of the 1280 units remain, inside the 14.08 allowed here.
    EXPECT_NEAR(container->anchoredPosition.x, -1280.0f, 1280.0f * 0.011f) << "within about 1 % after 44 frames";
    // Indices beyond either end lead to the main screen just as 0 does. The first one glides back
    // from the left; the other two start where it ended and must stay there.
    for (int index : {7, -1, 0})
    {
        menu->NavigateTo(index);
        frames(200);
        EXPECT_NEAR(container->anchoredPosition.x, 0.0f, 0.01f) << index;
    }
}

// On a canvas wider than 16:9 the screens beside the one in view would peek in at its edges: only the screens
// in view or gliding are drawn.
TEST_F(MenuTest, OnlyTheScreensInViewOrGlidingAreDrawn)
{
    // Screens are placed 1280 apart, the distance of one glide. The one in view is the one whose x
    // cancels the container's: the garage at 1280 shows when the container is at -1280.
    auto screen = [this](const char* name, float x)
    {
        auto& o = engine.activeScene().createObject(name);
        o.setParent(&container->object(), false);
        auto& rect = o.addComponent<gh::RectTransform>();
        rect.anchoredPosition = {x, 0.0f};
        return &rect;
    };
    gh::RectTransform* mainScreen = screen("main", 0.0f);
    gh::RectTransform* garage = screen("garage", 1280.0f);
    gh::RectTransform* help = screen("help", -1280.0f);
    auto shown = [&] { return std::tuple(mainScreen->visible, garage->visible, help->visible); };
    frames(2);
    EXPECT_EQ(shown(), std::tuple(true, false, false)) << "at rest on the main screen";
    menu->NavigateTo(1);
    frames(1);
    EXPECT_EQ(shown(), std::tuple(true, true, false)) << "gliding toward the garage";
    // The glide only approaches its goal, but after 200 frames far less than a thousandth of a
    // unit is left, so the main screen no longer counts as gliding out.
    frames(200);
    EXPECT_EQ(shown(), std::tuple(false, true, false)) << "arrived in the garage";
}

TEST_F(MenuTest, LockOverlaysFollowTheUnlockedRaces)
{
    struct Row
    {
        int unlocked;
        bool race2, race3, race4;
    };
    // A value of n frees the races up to n, so 3 clears the overlays of races 2 and 3 and keeps
    // race 4 locked. 0 and 1 look alike because race 1 has no overlay.
    const Row rows[] = {{0, true, true, true},
                        {1, true, true, true},
                        {2, false, true, true},
                        {3, false, false, true},
                        {4, false, false, false}};
    for (const Row& row : rows)
    {
        // Stored before the menu is opened, since opening is what brings the overlays in line with
        // the value.
        ASSERT_TRUE(prefs->setInt("UnlockedRace", row.unlocked));
        menu->ToogleRaceMenu(); // opens
        EXPECT_EQ(active(menu->race2LockedButton), row.race2) << row.unlocked;
        EXPECT_EQ(active(menu->race3LockedButton), row.race3) << row.unlocked;
        EXPECT_EQ(active(menu->race4LockedButton), row.race4) << row.unlocked;
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        menu->ToogleRaceMenu(); // closes
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
    }
    // Five and more leave the overlays as they were, here as the last row left them.
    menu->race3LockedButton->setActive(true);
    // Race 3's overlay was just switched on by hand. Treating 6 like 4 would switch it off, and
    // treating it like 0 would switch race 2's on; both staying put shows that neither happens.
    ASSERT_TRUE(prefs->setInt("UnlockedRace", 6));
    menu->ToogleRaceMenu();
    EXPECT_TRUE(active(menu->race3LockedButton));
    EXPECT_FALSE(active(menu->race2LockedButton));
    menu->CloseRacesPanel();
    EXPECT_EQ(engine.time().timeScale(), 0.0f) << "closing the panel directly leaves time stopped";
}

TEST_F(MenuTest, SteppingDoesNotWrapAndEachEffectiveStepSavesOnce)
{
    frames(1);
    // Runs one button method and returns how many commits it caused.
    auto step = [&](void (MenuScene::*op)())
    {
        // A changed record makes every save a commit, so commits count the saves.
        SaveManager::Instance->state->gold += 1;
        const long before = prefs->commitCount();
        (menu->*op)();
        return prefs->commitCount() - before;
    };
    // The record has just changed, so a count of 0 means the step never saved, not that a save
    // found nothing to write.
    EXPECT_EQ(step(&MenuScene::DecreaseTruckNum), 0) << "no step below truck 1";
    EXPECT_EQ(shownTruck(), 1);
    for (int n = 2; n <= 17; ++n)
    {
        EXPECT_EQ(step(&MenuScene::IncreaseTruckNum), 1);
        EXPECT_EQ(shownTruck(), n);
        EXPECT_EQ(setFlags(), 1);
        // The flag list follows the showroom order from index 0, so truck n is at n - 1. With a
        // total of one flag set, this also proves that the previous truck's flag was cleared.
        EXPECT_TRUE(*MenuScene::truckFlags()[static_cast<size_t>(n - 1)]);
        EXPECT_EQ(SaveState::truckNum, n - 1);
    }
    EXPECT_EQ(step(&MenuScene::IncreaseTruckNum), 0) << "no wrap past truck 17";
    EXPECT_EQ(shownTruck(), 17);
    EXPECT_EQ(step(&MenuScene::DecreaseTruckNum), 1);
    EXPECT_EQ(shownTruck(), 16);
}

// The step arrows are pressable only while there is a truck on their side, from start-up on and after
// every step, wherever the menu starts.
TEST_F(MenuTest, ArrowsAreUnavailableAtTheEndsOfTheShowroom)
{
    // Numbers count from 0, so these are trucks 1, 9 and 17: both ends and one in between.
    for (int startTruck : {0, 8, 16})
    {
        SCOPED_TRACE("starting on truck number " + std::to_string(startTruck));
        engine.scenes().loadSceneNow("Menu");
        build();
        // Has to come before the first frame, where start-up reads the number and sets the arrows
        // from it.
        SaveState::truckNum = startTruck;
        frames(1);
        EXPECT_EQ(previousArrow->interactable, startTruck > 0);
        EXPECT_EQ(nextArrow->interactable, startTruck < 16);
        // At most 16 steps lead back to truck 1, so 17 reach it from every start and include at
        // least one step that has no effect.
        for (int i = 0; i < 17; ++i)
            menu->DecreaseTruckNum();
        EXPECT_FALSE(previousArrow->interactable) << "truck 1: nothing before it";
        EXPECT_TRUE(nextArrow->interactable);
        for (int n = 2; n <= 17; ++n)
        {
            menu->IncreaseTruckNum();
            EXPECT_TRUE(previousArrow->interactable) << "truck " << n;
            EXPECT_EQ(nextArrow->interactable, n < 17) << "truck " << n;
        }
        menu->IncreaseTruckNum();
        EXPECT_FALSE(nextArrow->interactable) << "still on truck 17";
    }
}

TEST_F(MenuTest, ChoosingSurvivesSteppingAndGatesTheOpenWorld)
{
    frames(1);
    menu->SelectOpenWorldLevel();
    frames(1);
    EXPECT_FALSE(active(menu->loadingScreenObj)) << "no truck chosen in this visit: nothing happens";
    menu->IncreaseTruckNum();
    menu->IncreaseTruckNum();
    // Chosen on truck 3, then moved on to truck 7. The choice is one flag that stepping leaves
    // set, while the truck flags go on following the truck shown.
    menu->SelectedTruck();
    for (int i = 0; i < 4; ++i)
        menu->IncreaseTruckNum();
    EXPECT_TRUE(MenuScene::truckSelected);
    EXPECT_TRUE(MenuScene::truck7);
    ASSERT_TRUE(prefs->setInt("UnlockedRace", 2));
    menu->ToogleRaceMenu(); // stops time
    // This close does not restart time, so the launch below begins with a time scale of 0 and has
    // to restore it itself.
    menu->CloseRacesPanel();
    menu->SelectOpenWorldLevel();
    EXPECT_TRUE(active(menu->loadingScreenObj));
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "the open world never starts frozen";
    EXPECT_TRUE(frameUntilScene("OpenWorld"));
}

TEST_F(MenuTest, RimsTakeTheirTextureAndThePickersColour)
{
    frames(1);
    EXPECT_EQ(markedRim(), 1) << "start-up puts rim 1 on and marks it";
    menu->getJanta3();
    EXPECT_EQ(rimMaterial->mainTexture, rims[2]);
    menu->GetJanta1();
    EXPECT_EQ(rimMaterial->mainTexture, rims[0]);
    EXPECT_EQ(markedRim(), 1);
    menu->getJanta6();
    EXPECT_EQ(rimMaterial->mainTexture, rims[5]);
    EXPECT_EQ(markedRim(), 6) << "the chosen rim's button is marked";
    // The texture is already changed when a rim method returns, but the picker's colour is only
    // checked after a frame, in which the menu carries it over to the material.
    picker->setColor({0.2f, 0.4f, 0.9f, 0.5f});
    frames(1);
    const glm::vec4 c = rimMaterial->color;
    EXPECT_NEAR(c.r, 0.2f, 1e-3f);
    EXPECT_NEAR(c.b, 0.9f, 1e-3f);
    EXPECT_NEAR(c.a, 0.5f, 1e-3f) << "translucent colours too";
}

TEST_F(MenuTest, PlayButtonOpensTheControlChoiceOnlyUntilAChoiceIsMade)
{
    frames(1);
    menu->OpenControlPanel();
    EXPECT_TRUE(active(menu->controlPanel));
    EXPECT_FALSE(active(menu->gameModePanel));
    menu->ToggleFirstSettingsControllerVolan();
    EXPECT_EQ(prefs->getInt("Controller"), 1);
    // A key of its own is needed: Controller 0 stands for the buttons, so that value alone could
    // not tell a choice of buttons from no choice at all.
    EXPECT_EQ(prefs->getInt("controlSelected"), 1);
    EXPECT_TRUE(active(menu->volanHighlight));
    EXPECT_FALSE(active(menu->leftRightHighlight));
    menu->OpenGameModePanel();
    EXPECT_FALSE(active(menu->controlPanel));
    menu->CloseGameModePanel();
    // The same call that opened the control choice above now goes straight to the game modes,
    // because controlSelected is set.
    menu->OpenControlPanel();
    EXPECT_TRUE(active(menu->gameModePanel));
    EXPECT_FALSE(active(menu->controlPanel));
    menu->ToggleSettingsControllerButtons();
    EXPECT_EQ(prefs->getInt("Controller"), 0);
    EXPECT_EQ(prefs->getInt("controlSelected"), 1);
    EXPECT_TRUE(active(menu->leftRightText));
    EXPECT_FALSE(active(menu->volanText));
}

TEST_F(MenuTest, QualityIsAppliedOnlyWhenTheSettingsPanelCloses)
{
    auto* quality = engine.service<gh::QualitySettings>();
    frames(1);
    EXPECT_EQ(quality->qualityLevel(), 2);
    EXPECT_EQ(quality->shadows(), gh::ShadowQuality::Disable);
    menu->ToggleSettingsMenu(); // opens
    // A press stores the choice and updates the marked button; the quality level waits for the
    // next ToggleSettingsMenu.
    menu->ToggleSettingsButtonLow();
    EXPECT_EQ(SaveState::settingsbutton, 0);
    EXPECT_TRUE(active(menu->lowSettingsButton));
    EXPECT_FALSE(active(menu->highSettingsButton));
    EXPECT_EQ(quality->qualityLevel(), 2) << "not yet";
    menu->ToggleSettingsMenu(); // closes and applies
    EXPECT_EQ(quality->qualityLevel(), 0);
    menu->ToggleSettingsButtonUltra();
    menu->ToggleSettingsMenu();
    EXPECT_EQ(quality->qualityLevel(), 2);
    // The level alone cannot tell this choice from the one at start-up, as both use level 2. The
    // shadows make the difference: disabled there, all on here.
    EXPECT_EQ(quality->shadows(), gh::ShadowQuality::All);
    SaveState::settingsbutton = 7;
    const long before = prefs->commitCount();
    // Changes the record so that a save during the toggle would show up as a commit; otherwise the
    // unchanged count below would prove nothing.
    SaveManager::Instance->state->gold = 77;
    menu->ToggleSettingsMenu();
    EXPECT_EQ(quality->shadows(), gh::ShadowQuality::All) << "an unknown quality changes nothing";
    EXPECT_EQ(prefs->commitCount(), before) << "and saves nothing";
}

TEST_F(MenuTest, LaunchTable)
{
    struct Row
    {
        void (MenuScene::*op)();
        const char* scene;
        bool loadingScreen;
        const char* lap; // the one course flag set, or null
    };
    const Row rows[] = {
        {&MenuScene::ToShortSlalom, "Slalom", false, "short"},
        {&MenuScene::ToMediumSlalom, "Slalom", false, "medium"},
        {&MenuScene::ToLongSlalom, "Slalom", false, "long"},
        {&MenuScene::ToRaceAndSave, "Race1", true, nullptr},
        {&MenuScene::ToRace4AndSave, "Race4", true, nullptr},
        {&MenuScene::ToRace5AndSave, "Race5", false, nullptr},
        {&MenuScene::ToRace8AndSave, "Race8", false, nullptr},
        {&MenuScene::ToPractice2AndSave, "Practice2", false, nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.scene);
        frames(1);
        // Time is stopped first, so the scale of 1 below must come from the launch itself.
        engine.time().setTimeScale(0.0f);
        SaveManager::Instance->state->gold += 5;
        const long before = prefs->commitCount();
        (menu->*row.op)();
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
        EXPECT_EQ(prefs->commitCount(), before + 1) << "every launch but the open world saves";
        EXPECT_EQ(active(menu->loadingScreenObj), row.loadingScreen);
        // Rows without a course skip this check because the flags are static and may still hold an
        // earlier row's course. The three slaloms run one after another, so each also shows that
        // the previous flag was cleared.
        if (row.lap)
        {
            EXPECT_EQ(MenuScene::shortLap, std::string(row.lap) == "short");
            EXPECT_EQ(MenuScene::mediumLap, std::string(row.lap) == "medium");
            EXPECT_EQ(MenuScene::longLap, std::string(row.lap) == "long");
        }
        // The menu goes with its scene when the new one comes in.
        const gh::Handle<MenuScene> leaving(menu);
        // Bounded, so a load that never finishes ends in a failed name check after 300 frames
        // rather than a hang.
        for (int i = 0; i < 300 && leaving; ++i)
        {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(engine.activeScene().name(), row.scene);
        build();
    }
}

TEST_F(MenuTest, LoadingBarFollowsProgressJumpsToOneAtPointNineAndTakesNoSecondLaunch)
{
    frames(1);
    // Holds the load back so that each open() lets it advance by one stage, which makes the bar's
    // values predictable in order.
    scenes->gated = true;
    menu->ToRace2AndSave();
    EXPECT_TRUE(active(menu->loadingScreenObj));
    EXPECT_FLOAT_EQ(bar->value, 0.0f) << "set in the frame the load begins";
    std::vector<float> values;
    for (int step = 0; step < 3; ++step)
    {
        scenes->open();
        // Gives the loader real time to report its new progress before the frame that reads it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        frames(1);
        values.push_back(bar->value);
        menu->ToRace3AndSave(); // ignored while the first load runs
    }
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_GT(values[i], values[i - 1]);
    EXPECT_LT(values.back(), 0.9f);
    EXPECT_EQ(engine.activeScene().name(), "Level");
    // The frame that finds the load waiting at 0.9 shows a full bar and lets the scene in at its end.
    float lastShown = -1.0f;
    // The bar is sampled inside the frame because the menu's scene is gone once the frame ends.
    // The starting value of -1 would reveal a probe that never ran.
    engine.activeScene().createObject("probe").addComponent<LateProbe>().onLate = [&] { lastShown = bar->value; };
    scenes->open();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    frames(1);
    EXPECT_FLOAT_EQ(lastShown, 1.0f);
    // Also proves that the calls to ToRace3AndSave during the load were dropped, not queued.
    EXPECT_EQ(engine.activeScene().name(), "Race2");
}

TEST_F(MenuTest, LinksOpenOnlyConfiguredWebAddressesWithoutAShell)
{
    frames(1);
    menu->RateGame();
    menu->MoreGames(); // not configured here
    // One entry for two calls: the link without an address opened nothing. This has to be an
    // ASSERT, as front() on an empty vector is undefined.
    ASSERT_EQ(links->opened().size(), 1u);
    EXPECT_EQ(links->opened().front(), "https://play.example.com/store/apps/details?id=game");
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    // Each address is checked with https required. Among the refused ones are a host label
    // starting with a hyphen, a host with a space in it and a port above 65535.
    const std::pair<const char*, bool> addresses[] = {
        {"https://www.youtube.com/@maker?viewassubscriber", true},
        {"http://example.com/page", false}, // https only for the game's links
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://evil.example.com/$(rm -rf ~)", false},
        {"https://a.example.com/x;reboot", true}, // harmless: never given to a shell
        {"https://-x.example.com", false},
        {"https://exa mple.com", false},
        {"https://example.com:99999", false},
    };
    for (const auto& [address, ok] : addresses)
        EXPECT_EQ(gh::LinkOpener::isWebAddress(address, true), ok) << address;
    // The second argument decides about plain http: the same address was refused above with true.
    EXPECT_TRUE(gh::LinkOpener::isWebAddress("http://example.com/page", false));
    // A refused address is not stored under its name, so opening that name fails as well.
    EXPECT_FALSE(links->setLink("bad", "ftp://example.com"));
    EXPECT_FALSE(links->openNamed("bad"));
}

} // namespace
