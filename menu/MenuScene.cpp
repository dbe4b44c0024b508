#include "menu/MenuScene.h"

#include "platform/app/LinkOpener.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/StepFunction.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Texture.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "progress/SaveManager.h"

namespace
{
constexpr int kTargetFrameRate = 60;
constexpr float kGlide = 0.1f;
constexpr float kScreenWidth = 1280.0f;
constexpr float kHeldProgress = 0.9f;

/// Flips an object's active state; returns the new state (false when there is no object).
bool flip(const gh::Handle<gh::SceneObject>& object)
{
    gh::SceneObject* o = object.get();
    if (!o)
        return false;
    o->setActive(!o->activeSelf());
    return o->activeSelf();
}

int readInt(gh::Engine& engine, const char* key)
{
    const gh::PreferenceStore* prefs = engine.service<gh::PreferenceStore>();
    return prefs ? prefs->getInt(key) : 0;
}

void writeInt(gh::Engine& engine, const char* key, int value)
{
    gh::PreferenceStore* prefs = engine.service<gh::PreferenceStore>();
    if (prefs && !prefs->setInt(key, value))
        engine.log().warning(std::string("could not store ") + key + ": " + prefs->lastError());
}
} // namespace

class MenuScene::LoadingScreen : public gh::StepFunction
{
public:
    LoadingScreen(MenuScene& menu, int buildIndex) : m_menu(&menu), m_buildIndex(buildIndex) {}

    bool moveNext() override
    {
        MenuScene* menu = m_menu.get();
        if (!menu)
            return false;
        if (m_state == 0)
        {
            m_state = -1;
            setActive(menu->loadingScreenObj, true);
            menu->async = menu->engine().scenes().loadSceneAsync(m_buildIndex);
            menu->async->setAllowSceneActivation(false);
        }
        else if (m_state == 1)
            m_state = -1;
        else
            return false;
        gh::AsyncLoad& load = *menu->async;
        if (load.isDone())
            return false;
        gh::Slider* bar = menu->slider.get();
        if (bar)
            bar->setValue(load.progress());
        if (load.progress() == kHeldProgress)
        {
            if (bar)
                bar->setValue(1.0f);
            load.setAllowSceneActivation(true);
        }
        m_state = 1;
        return true;
    }

private:
    gh::Handle<MenuScene> m_menu;
    int m_buildIndex;
    int m_state = 0;
};

void MenuScene::describe(gh::TypeBuilder<MenuScene>& t)
{
    static const char* const flagNames[kTrucks] = {"truck1",  "truck2",  "truck3",  "truck4",  "truck5",  "truck6",
                                                   "truck7",  "truck8",  "truck9",  "truck10", "truck11", "truck12",
                                                   "truck13", "truck14", "truck15", "truck16", "truck17"};
    static const char* const showroomNames[kTrucks] = {
        "truck1ImageOpenWorld",  "truck2ImageOpenWorld",  "truck3ImageOpenWorld",  "truck4ImageOpenWorld",
        "truck5ImageOpenWolrd",  "truck6ImageOpenWorld",  "truck7ImageOpenWorld",  "truck8ImageOpenWorld",
        "truck9ImageOpenWorld",  "truck10ImageOpenWorld", "truck11ImageOpenWorld", "truck12ImageOpenWorld",
        "truck13ImageOpenWorld", "truck14ImageOpenWorld", "truck15ImageOpenWorld", "truck16ImageOpenWorld",
        "truck17ImageOpenWorld"};
    using Object = gh::Handle<gh::SceneObject> MenuScene::*;
    const Object showroomFields[kTrucks] = {
        &MenuScene::truck1ImageOpenWorld,  &MenuScene::truck2ImageOpenWorld,  &MenuScene::truck3ImageOpenWorld,
        &MenuScene::truck4ImageOpenWorld,  &MenuScene::truck5ImageOpenWolrd,  &MenuScene::truck6ImageOpenWorld,
        &MenuScene::truck7ImageOpenWorld,  &MenuScene::truck8ImageOpenWorld,  &MenuScene::truck9ImageOpenWorld,
        &MenuScene::truck10ImageOpenWorld, &MenuScene::truck11ImageOpenWorld, &MenuScene::truck12ImageOpenWorld,
        &MenuScene::truck13ImageOpenWorld, &MenuScene::truck14ImageOpenWorld, &MenuScene::truck15ImageOpenWorld,
        &MenuScene::truck16ImageOpenWorld, &MenuScene::truck17ImageOpenWorld};
    const auto flags = truckFlags();
    for (int i = 0; i < kTrucks; ++i)
        t.staticField(flagNames[i], flags[i]).field(showroomNames[i], showroomFields[i]);
    t.staticField("truckSelected", &MenuScene::truckSelected)
        .staticField("shortLap", &MenuScene::shortLap)
        .staticField("mediumLap", &MenuScene::mediumLap)
        .staticField("longLap", &MenuScene::longLap)
        .field("goldText", &MenuScene::goldText)
        .field("goldTextMainMenu", &MenuScene::goldTextMainMenu)
        .field("menuContainer", &MenuScene::menuContainer)
        .field("gameModePanel", &MenuScene::gameModePanel)
        .field("controlPanel", &MenuScene::controlPanel)
        .field("slalomsPanel", &MenuScene::slalomsPanel)
        .field("racesPanel", &MenuScene::racesPanel)
        .field("practicePanel", &MenuScene::practicePanel)
        .field("settingsPannel", &MenuScene::settingsPannel)
        .field("rewardMenu", &MenuScene::rewardMenu)
        .field("lowSettingsButton", &MenuScene::lowSettingsButton)
        .field("highSettingsButton", &MenuScene::highSettingsButton)
        .field("ultraSettingsButton", &MenuScene::ultraSettingsButton)
        .field("volanText", &MenuScene::volanText)
        .field("leftRightText", &MenuScene::leftRightText)
        .field("volanHighlight", &MenuScene::volanHighlight)
        .field("leftRightHighlight", &MenuScene::leftRightHighlight)
        .field("race2LockedButton", &MenuScene::race2LockedButton)
        .field("race3LockedButton", &MenuScene::race3LockedButton)
        .field("race4LockedButton", &MenuScene::race4LockedButton)
        .field("materialJanta1", &MenuScene::materialJanta1)
        .field("texturaJanta1", &MenuScene::texturaJanta1)
        .field("texturaJanta2", &MenuScene::texturaJanta2)
        .field("texturaJanta3", &MenuScene::texturaJanta3)
        .field("texturaJanta4", &MenuScene::texturaJanta4)
        .field("texturaJanta5", &MenuScene::texturaJanta5)
        .field("texturaJanta6", &MenuScene::texturaJanta6)
        .field("fcpJante", &MenuScene::fcpJante)
        .field("previousTruckButton", &MenuScene::previousTruckButton)
        .field("nextTruckButton", &MenuScene::nextTruckButton)
        .field("rimMarkers", &MenuScene::rimMarkers)
        .field("loadingScreenObj", &MenuScene::loadingScreenObj)
        .field("slider", &MenuScene::slider)
        .readOnly("truckNum", &MenuScene::truckNum)
        .readOnly("desiredMenuPosition", &MenuScene::desiredMenuPosition)
        .readOnly("raceNum", &MenuScene::raceNum)
        .readOnly("ControlNum", &MenuScene::ControlNum)
        .operation("IncreaseTruckNum", &MenuScene::IncreaseTruckNum)
        .operation("DecreaseTruckNum", &MenuScene::DecreaseTruckNum)
        .operation("SelectedTruck", &MenuScene::SelectedTruck)
        .operation("GetJanta1", &MenuScene::GetJanta1)
        .operation("getJanta2", &MenuScene::getJanta2)
        .operation("getJanta3", &MenuScene::getJanta3)
        .operation("getJanta4", &MenuScene::getJanta4)
        .operation("getJanta5", &MenuScene::getJanta5)
        .operation("getJanta6", &MenuScene::getJanta6)
        .operation("NavigateTo", &MenuScene::NavigateTo)
        .operation("SetCameraTo", &MenuScene::SetCameraTo)
        .operation("OnShopClick", &MenuScene::OnShopClick)
        .operation("OnBackClick", &MenuScene::OnBackClick)
        .operation("OpenControlPanel", &MenuScene::OpenControlPanel)
        .operation("OpenGameModePanel", &MenuScene::OpenGameModePanel)
        .operation("CloseGameModePanel", &MenuScene::CloseGameModePanel)
        .operation("OpenSlalomsPanel", &MenuScene::OpenSlalomsPanel)
        .operation("CloseSlalomsPanel", &MenuScene::CloseSlalomsPanel)
        .operation("OpenRacesPanel", &MenuScene::OpenRacesPanel)
        .operation("CloseRacesPanel", &MenuScene::CloseRacesPanel)
        .operation("OpenRewardMenu", &MenuScene::OpenRewardMenu)
        .operation("CloseRewardMenu", &MenuScene::CloseRewardMenu)
        .operation("ExitTheGame", &MenuScene::ExitTheGame)
        .operation("ToggleSettingsMenu", &MenuScene::ToggleSettingsMenu)
        .operation("ToggleSettingsButtonLow", &MenuScene::ToggleSettingsButtonLow)
        .operation("ToggleSettingsButtonHigh", &MenuScene::ToggleSettingsButtonHigh)
        .operation("ToggleSettingsButtonUltra", &MenuScene::ToggleSettingsButtonUltra)
        .operation("ToggleSettingsControllerButtons", &MenuScene::ToggleSettingsControllerButtons)
        .operation("ToggleSettingsControllerVolan", &MenuScene::ToggleSettingsControllerVolan)
        .operation("ToggleFirstSettingsControllerButtons", &MenuScene::ToggleFirstSettingsControllerButtons)
        .operation("ToggleFirstSettingsControllerVolan", &MenuScene::ToggleFirstSettingsControllerVolan)
        .operation("SelectOpenWorldLevel", &MenuScene::SelectOpenWorldLevel)
        .operation("ToShortSlalom", &MenuScene::ToShortSlalom)
        .operation("ToMediumSlalom", &MenuScene::ToMediumSlalom)
        .operation("ToLongSlalom", &MenuScene::ToLongSlalom)
        .operation("ToRaceAndSave", &MenuScene::ToRaceAndSave)
        .operation("ToRace2AndSave", &MenuScene::ToRace2AndSave)
        .operation("ToRace3AndSave", &MenuScene::ToRace3AndSave)
        .operation("ToRace4AndSave", &MenuScene::ToRace4AndSave)
        .operation("ToRace5AndSave", &MenuScene::ToRace5AndSave)
        .operation("ToRace6AndSave", &MenuScene::ToRace6AndSave)
        .operation("ToRace7AndSave", &MenuScene::ToRace7AndSave)
        .operation("ToRace8AndSave", &MenuScene::ToRace8AndSave)
        .operation("ToPractice1AndSave", &MenuScene::ToPractice1AndSave)
        .operation("ToPractice2AndSave", &MenuScene::ToPractice2AndSave)
        .operation("ToogleRaceMenu", &MenuScene::ToogleRaceMenu)
        .operation("TooglePracticeMenu", &MenuScene::TooglePracticeMenu)
        .operation("RateGame", &MenuScene::RateGame)
        .operation("MoreGames", &MenuScene::MoreGames)
        .operation("Facebook", &MenuScene::Facebook)
        .operation("Instagram", &MenuScene::Instagram)
        .operation("Youtube", &MenuScene::Youtube);
}

std::array<bool*, MenuScene::kTrucks> MenuScene::truckFlags()
{
    return {&truck1,  &truck2,  &truck3,  &truck4,  &truck5,  &truck6,  &truck7,  &truck8, &truck9,
            &truck10, &truck11, &truck12, &truck13, &truck14, &truck15, &truck16, &truck17};
}

void MenuScene::setTruckFlag(int number)
{
    if (number < 1 || number > kTrucks)
        return;
    const auto flags = truckFlags();
    for (int i = 0; i < kTrucks; ++i)
        *flags[i] = i + 1 == number;
}

int MenuScene::firstSetTruck()
{
    const auto flags = truckFlags();
    for (int i = 0; i < kTrucks; ++i)
        if (*flags[i])
            return i + 1;
    return 0;
}

std::array<gh::Handle<gh::SceneObject>*, MenuScene::kTrucks> MenuScene::showroom()
{
    return {&truck1ImageOpenWorld,  &truck2ImageOpenWorld,  &truck3ImageOpenWorld,  &truck4ImageOpenWorld,
            &truck5ImageOpenWolrd,  &truck6ImageOpenWorld,  &truck7ImageOpenWorld,  &truck8ImageOpenWorld,
            &truck9ImageOpenWorld,  &truck10ImageOpenWorld, &truck11ImageOpenWorld, &truck12ImageOpenWorld,
            &truck13ImageOpenWorld, &truck14ImageOpenWorld, &truck15ImageOpenWorld, &truck16ImageOpenWorld,
            &truck17ImageOpenWorld};
}

// ---- Start-up and the per-frame refresh -------------------------------------------------------------

void MenuScene::start()
{
    engine().time().setTargetFrameRate(kTargetFrameRate);
    if (SaveManager* store = SaveManager::Instance.get())
        store->Load();
    ToggleSettingsMenu();
    for (auto* panel : {&gameModePanel, &controlPanel, &slalomsPanel, &racesPanel, &practicePanel})
        setActive(*panel, false);
    const int controller = readInt(engine(), "Controller");
    if (controller == 0 || controller == 1)
    {
        setActive(volanText, controller == 1);
        setActive(leftRightText, controller == 0);
        setActive(volanHighlight, controller == 1);
        setActive(leftRightHighlight, controller == 0);
    }
    setRim(1);
    engine().log().info("Settings level: " + std::to_string(SaveState::settingsbutton));
    raceNum = readInt(engine(), "UnlockedRace");
    setLockOverlays(raceNum);
    setQualityMarkers(SaveState::settingsbutton);
    setActive(settingsPannel, false);
    truckSelected = false;
    truckNum = SaveState::truckNum;
    showTruck(truckNum);
    setActive(rewardMenu, false);
    UpdateGoldText();
    fadeGroup = gh::Handle<gh::CanvasGroup>(scene().findComponent<gh::CanvasGroup>(true));
    if (gh::CanvasGroup* group = fadeGroup.get())
        group->alpha = 1.0f;
}

void MenuScene::update()
{
    if (materialJanta1 && fcpJante)
        materialJanta1->color = fcpJante->color();
    const auto flags = truckFlags();
    for (int i = 2; i < kTrucks; ++i)
        if (*flags[i])
        {
            UpdateGoldText();
            break;
        }
    if (gh::CanvasGroup* group = fadeGroup.get())
        group->alpha = 1.0f - engine().time().timeSinceLevelLoad() * fadeInSpeed;
    if (gh::RectTransform* container = menuContainer.get())
        container->anchoredPosition += (glm::vec2(desiredMenuPosition) - container->anchoredPosition) * kGlide;
}

void MenuScene::UpdateGoldText()
{
    const SaveManager* store = SaveManager::Instance.get();
    const int gold = store && store->state ? store->state->gold : 0;
    if (gh::Label* label = goldText.get())
    {
        label->text = std::to_string(gold);
        if (gh::Label* main = goldTextMainMenu.get())
            main->text = label->text;
    }
}

// ---- The showroom and the rims ------------------------------------------------------------------------

void MenuScene::showTruck(int n)
{
    if (n < 0 || n >= kTrucks)
        return;
    const auto objects = showroom();
    for (int i = 0; i < kTrucks; ++i)
        setActive(*objects[i], i == n);
    setTruckFlag(n + 1);
    if (gh::Button* previous = previousTruckButton.get())
        previous->interactable = n > 0;
    if (gh::Button* next = nextTruckButton.get())
        next->interactable = n < kTrucks - 1;
}

void MenuScene::IncreaseTruckNum()
{
    if (truckNum > kTrucks - 2)
        return;
    ++truckNum;
    showTruck(truckNum);
    SaveState::truckNum = truckNum;
    save();
}

void MenuScene::DecreaseTruckNum()
{
    if (truckNum < 1)
        return;
    --truckNum;
    showTruck(truckNum);
    SaveState::truckNum = truckNum;
    save();
}

void MenuScene::SelectedTruck()
{
    truckSelected = true;
}

void MenuScene::setRim(int number)
{
    const std::shared_ptr<gh::Texture>* textures[] = {&texturaJanta1, &texturaJanta2, &texturaJanta3,
                                                      &texturaJanta4, &texturaJanta5, &texturaJanta6};
    if (number < 1 || number > 6)
        return;
    if (materialJanta1)
        materialJanta1->mainTexture = *textures[number - 1];
    for (size_t i = 0; i < rimMarkers.size(); ++i)
        setActive(rimMarkers[i], static_cast<int>(i) + 1 == number);
}

void MenuScene::GetJanta1()
{
    setRim(1);
}

void MenuScene::getJanta2()
{
    setRim(2);
}

void MenuScene::getJanta3()
{
    setRim(3);
}

void MenuScene::getJanta4()
{
    setRim(4);
}

void MenuScene::getJanta5()
{
    setRim(5);
}

void MenuScene::getJanta6()
{
    setRim(6);
}

// ---- Navigation and panels ----------------------------------------------------------------------------

void MenuScene::NavigateTo(int menuIndex)
{
    const float x = menuIndex == 1 ? -kScreenWidth : menuIndex == 2 ? kScreenWidth : 0.0f;
    desiredMenuPosition = glm::vec3(x, 0.0f, 0.0f);
}

void MenuScene::SetCameraTo(int menuIndex)
{
    NavigateTo(menuIndex);
    if (gh::RectTransform* container = menuContainer.get())
        container->anchoredPosition = glm::vec2(desiredMenuPosition);
}

void MenuScene::OnShopClick()
{
    NavigateTo(2);
}

void MenuScene::OnBackClick()
{
    NavigateTo(0);
}

void MenuScene::OpenControlPanel()
{
    ControlNum = readInt(engine(), "controlSelected");
    setActive(ControlNum == 0 ? controlPanel : gameModePanel, true);
}

void MenuScene::OpenGameModePanel()
{
    setActive(gameModePanel, true);
    setActive(controlPanel, false);
}

void MenuScene::CloseGameModePanel()
{
    setActive(gameModePanel, false);
}

void MenuScene::OpenSlalomsPanel()
{
    setActive(slalomsPanel, true);
}

void MenuScene::CloseSlalomsPanel()
{
    setActive(slalomsPanel, false);
}

void MenuScene::OpenRacesPanel()
{
    setActive(racesPanel, true);
}

void MenuScene::CloseRacesPanel()
{
    setActive(racesPanel, false);
}

void MenuScene::OpenRewardMenu()
{
    setActive(rewardMenu, true);
}

void MenuScene::CloseRewardMenu()
{
    setActive(rewardMenu, false);
}

void MenuScene::ExitTheGame()
{
    engine().quit(0);
}

// ---- Settings -------------------------------------------------------------------------------------------

void MenuScene::ToggleSettingsMenu()
{
    flip(settingsPannel);
    const int quality = SaveState::settingsbutton;
    if (quality < 0 || quality > 2)
        return;
    if (gh::QualitySettings* settings = engine().service<gh::QualitySettings>())
    {
        settings->setQualityLevel(quality == 0 ? 0 : 2, true);
        settings->setShadows(quality == 2 ? gh::ShadowQuality::All : gh::ShadowQuality::Disable);
    }
    save();
}

void MenuScene::setQualityMarkers(int quality)
{
    if (quality < 0 || quality > 2)
        return;
    setActive(lowSettingsButton, quality == 0);
    setActive(highSettingsButton, quality == 1);
    setActive(ultraSettingsButton, quality == 2);
}

void MenuScene::ToggleSettingsButtonLow()
{
    setQualityMarkers(0);
    SaveState::settingsbutton = 0;
    save();
}

void MenuScene::ToggleSettingsButtonHigh()
{
    setQualityMarkers(1);
    SaveState::settingsbutton = 1;
    save();
}

void MenuScene::ToggleSettingsButtonUltra()
{
    setQualityMarkers(2);
    SaveState::settingsbutton = 2;
    save();
}

void MenuScene::storeControl(int controller, bool firstChoice)
{
    writeInt(engine(), "Controller", controller);
    if (firstChoice)
    {
        writeInt(engine(), "controlSelected", 1);
        setActive(volanHighlight, controller == 1);
        setActive(leftRightHighlight, controller == 0);
    }
    else
    {
        setActive(volanText, controller == 1);
        setActive(leftRightText, controller == 0);
    }
}

void MenuScene::ToggleSettingsControllerButtons()
{
    storeControl(0, false);
}

void MenuScene::ToggleSettingsControllerVolan()
{
    storeControl(1, false);
}

void MenuScene::ToggleFirstSettingsControllerButtons()
{
    storeControl(0, true);
}

void MenuScene::ToggleFirstSettingsControllerVolan()
{
    storeControl(1, true);
}

// ---- Launches ---------------------------------------------------------------------------------------------

bool MenuScene::loadInProgress() const
{
    return async && !async->isDone();
}

void MenuScene::save()
{
    SaveManager::saveProgress();
}

void MenuScene::launchAtOnce(const std::string& sceneName)
{
    engine().time().setTimeScale(1.0f);
    save();
    engine().scenes().loadScene(sceneName);
}

void MenuScene::SelectOpenWorldLevel()
{
    if (!truckSelected || loadInProgress())
        return;
    // Time runs again first: the races panel may have stopped it.
    engine().time().setTimeScale(1.0f);
    startStepFunction(LoadingScreenOpenWorldLevel());
}

void MenuScene::ToShortSlalom()
{
    if (loadInProgress())
        return;
    shortLap = true;
    mediumLap = false;
    longLap = false;
    launchAtOnce("Slalom");
}

void MenuScene::ToMediumSlalom()
{
    if (loadInProgress())
        return;
    shortLap = false;
    mediumLap = true;
    longLap = false;
    launchAtOnce("Slalom");
}

void MenuScene::ToLongSlalom()
{
    if (loadInProgress())
        return;
    shortLap = false;
    mediumLap = false;
    longLap = true;
    launchAtOnce("Slalom");
}

void MenuScene::launchLoading(std::unique_ptr<gh::StepFunction> step)
{
    if (loadInProgress())
        return;
    engine().time().setTimeScale(1.0f);
    save();
    startStepFunction(std::move(step));
}

void MenuScene::ToRaceAndSave()
{
    launchLoading(LoadingScreenRace1());
}

void MenuScene::ToRace2AndSave()
{
    launchLoading(LoadingScreenRace2());
}

void MenuScene::ToRace3AndSave()
{
    launchLoading(LoadingScreenRace3());
}

void MenuScene::ToRace4AndSave()
{
    launchLoading(LoadingScreenRace4());
}

void MenuScene::ToRace5AndSave()
{
    if (!loadInProgress())
        launchAtOnce("Race5");
}

void MenuScene::ToRace6AndSave()
{
    if (!loadInProgress())
        launchAtOnce("Race6");
}

void MenuScene::ToRace7AndSave()
{
    if (!loadInProgress())
        launchAtOnce("Race7");
}

void MenuScene::ToRace8AndSave()
{
    if (!loadInProgress())
        launchAtOnce("Race8");
}

void MenuScene::ToPractice1AndSave()
{
    if (!loadInProgress())
        launchAtOnce("Practice1");
}

void MenuScene::ToPractice2AndSave()
{
    if (!loadInProgress())
        launchAtOnce("Practice2");
}

std::unique_ptr<gh::StepFunction> MenuScene::LoadingScreenOpenWorldLevel()
{
    return std::make_unique<LoadingScreen>(*this, 2);
}

std::unique_ptr<gh::StepFunction> MenuScene::LoadingScreenRace1()
{
    return std::make_unique<LoadingScreen>(*this, 4);
}

std::unique_ptr<gh::StepFunction> MenuScene::LoadingScreenRace2()
{
    return std::make_unique<LoadingScreen>(*this, 5);
}

std::unique_ptr<gh::StepFunction> MenuScene::LoadingScreenRace3()
{
    return std::make_unique<LoadingScreen>(*this, 6);
}

std::unique_ptr<gh::StepFunction> MenuScene::LoadingScreenRace4()
{
    return std::make_unique<LoadingScreen>(*this, 7);
}

void MenuScene::setLockOverlays(int unlocked)
{
    if (unlocked >= 5)
        return;
    setActive(race2LockedButton, unlocked < 2);
    setActive(race3LockedButton, unlocked < 3);
    setActive(race4LockedButton, unlocked < 4);
}

void MenuScene::ToogleRaceMenu()
{
    const bool shown = flip(racesPanel);
    engine().time().setTimeScale(shown ? 0.0f : 1.0f);
    raceNum = readInt(engine(), "UnlockedRace");
    setLockOverlays(raceNum);
}

void MenuScene::TooglePracticeMenu()
{
    flip(practicePanel);
}

// ---- Links --------------------------------------------------------------------------------------------------

void MenuScene::openLink(const char* name)
{
    if (gh::LinkOpener* links = engine().service<gh::LinkOpener>())
        links->openNamed(name);
}

void MenuScene::RateGame()
{
    openLink("store");
}

void MenuScene::MoreGames()
{
    openLink("developer");
}

void MenuScene::Facebook()
{
    openLink("facebook");
}

void MenuScene::Instagram()
{
    openLink("instagram");
}

void MenuScene::Youtube()
{
    openLink("youtube");
}
