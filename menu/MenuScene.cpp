/*
 * Sets up the menu, refreshes it every frame and holds the helpers its other concerns share.
 * start() loads the save first, then reads the saved choices and preferences and puts panels,
 * markers and labels in their opening state; update() then fades the menu in and glides it towards
 * desiredMenuPosition. Handles are checked before use here, so a missing label or container is
 * skipped.
 */
#include "menu/MenuScene.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progress/SaveManager.h"

#include <string>

namespace
{
constexpr int kTargetFrameRate = 60;
// Share of the remaining way covered per frame, not per second: towards 100 the menu stands at 10,
// 19, then 27.1.
constexpr float kGlide = 0.1f;
} // namespace

void MenuScene::describe(gh::TypeBuilder<MenuScene>& t)
{
    t.field("goldText", &MenuScene::goldText).field("goldTextMainMenu", &MenuScene::goldTextMainMenu);
    describeShowroom(t);
    describeRims(t);
    describeNavigation(t);
    describeSettings(t);
    describeLaunches(t);
}

void MenuScene::start()
{
    engine().time().setTargetFrameRate(kTargetFrameRate);
    if (SaveManager* store = SaveManager::Instance.get())
        store->Load();
    ToggleSettingsMenu();
    for (auto* panel : {&gameModePanel, &controlPanel, &slalomsPanel, &racesPanel, &practicePanel})
        setActive(*panel, false);
    // A missing preference reads as 0 and so shows the left/right control; values other than 0 and
    // 1 leave these objects as they are.
    const int controller = readPref("Controller");
    if (controller == 0 || controller == 1)
    {
        setActive(volanText, controller == 1);
        setActive(leftRightText, controller == 0);
        setActive(volanHighlight, controller == 1);
        setActive(leftRightHighlight, controller == 0);
    }
    setRim(0);
    engine().log().info("Settings level: " + std::to_string(SaveState::settingsbutton));
    raceNum = readPref("UnlockedRace");
    setLockOverlays(raceNum);
    setQualityMarkers(SaveState::settingsbutton);
    // Closed here whatever state ToggleSettingsMenu() left it in.
    setActive(settingsPannel, false);
    // The flag is static and outlives the scene, so without this a choice from an earlier visit
    // would still count.
    truckSelected = false;
    truckNum = SaveState::truckNum;
    // Counts from 0: a saved 0 shows truck 1.
    showTruck(truckNum);
    setActive(rewardMenu, false);
    UpdateGoldText();
    fadeGroup = gh::Handle<gh::CanvasGroup>(scene().findComponent<gh::CanvasGroup>(true));
    if (gh::CanvasGroup* group = fadeGroup.get())
        group->alpha = 1.0f;
}

void MenuScene::update()
{
    tintRims();
    // While truck 3 or a later one is shown the gold labels follow the record; trucks 1 and 2 leave them.
    const auto flags = truckFlags();
    for (int i = 2; i < kTrucks; ++i)
        if (*flags[i])
        {
            UpdateGoldText();
            break;
        }
    // At 0.33 per second the alpha reaches 0 after about three seconds.
    if (gh::CanvasGroup* group = fadeGroup.get())
        group->alpha = 1.0f - engine().time().timeSinceLevelLoad() * fadeInSpeed;
    if (gh::RectTransform* container = menuContainer.get())
        container->anchoredPosition += (glm::vec2(desiredMenuPosition) - container->anchoredPosition) * kGlide;
    showScreensInView();
}

void MenuScene::UpdateGoldText()
{
    const SaveManager* store = SaveManager::Instance.get();
    const int gold = store && store->state ? store->state->gold : 0;
    if (gh::Label* label = goldText.get())
    {
        label->text = std::to_string(gold);
        // Copied from the first label, so it is refreshed only while goldText is set.
        if (gh::Label* main = goldTextMainMenu.get())
            main->text = label->text;
    }
}

void MenuScene::save()
{
    SaveManager::saveProgress();
}

int MenuScene::readPref(const char* key) const
{
    const gh::PreferenceStore* prefs = engine().service<gh::PreferenceStore>();
    return prefs ? prefs->getInt(key) : 0;
}

void MenuScene::writePref(const char* key, int value)
{
    gh::PreferenceStore* prefs = engine().service<gh::PreferenceStore>();
    // Without a preference store the value is dropped without a warning; only a failed write is
    // logged.
    if (prefs && !prefs->setInt(key, value))
        engine().log().warning(std::string("could not store ") + key + ": " + prefs->lastError());
}

bool MenuScene::flip(const gh::Handle<gh::SceneObject>& object)
{
    gh::SceneObject* o = object.get();
    if (!o)
        return false;
    o->setActive(!o->activeSelf());
    return o->activeSelf();
}
