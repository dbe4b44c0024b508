#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <array>
#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace gh
{
class AsyncLoad;
class Button;
class CanvasGroup;
class ColorPicker;
class Label;
class Material;
class RectTransform;
class Slider;
class Texture;
} // namespace gh

/// The menu controller: start-up and per-frame refresh, the truck showroom, the rims, navigation between
/// the screens and panels, the settings, the launches of every level (at once or behind the loading
/// screen) and the links out of the game. Its statics carry the player's choices into the levels.
class MenuScene : public gh::Component
{
public:
    static constexpr int kTrucks = 17;

    static void describe(gh::TypeBuilder<MenuScene>& t);
    void start() override;
    void update() override;

    // The showroom (MenuSceneShowroom.cpp).
    void IncreaseTruckNum();
    void DecreaseTruckNum();
    void SelectedTruck();
    // The rims (MenuSceneRims.cpp).
    void GetJanta1();
    void getJanta2();
    void getJanta3();
    void getJanta4();
    void getJanta5();
    void getJanta6();
    // Navigation between the screens and the panels (MenuSceneNavigation.cpp).
    void NavigateTo(int menuIndex);
    void SetCameraTo(int menuIndex);
    void OnShopClick();
    void OnBackClick();
    void OpenControlPanel();
    void OpenGameModePanel();
    void CloseGameModePanel();
    void OpenSlalomsPanel();
    void CloseSlalomsPanel();
    void OpenRacesPanel();
    void CloseRacesPanel();
    void OpenRewardMenu();
    void CloseRewardMenu();
    void ToogleRaceMenu();
    void TooglePracticeMenu();
    void ExitTheGame();
    // The settings: quality and controls (MenuSceneSettings.cpp).
    void ToggleSettingsMenu();
    void ToggleSettingsButtonLow();
    void ToggleSettingsButtonHigh();
    void ToggleSettingsButtonUltra();
    void ToggleSettingsControllerButtons();
    void ToggleSettingsControllerVolan();
    void ToggleFirstSettingsControllerButtons();
    void ToggleFirstSettingsControllerVolan();
    // Launches of the levels and the links out of the game (MenuSceneLaunch.cpp).
    void SelectOpenWorldLevel();
    void ToShortSlalom();
    void ToMediumSlalom();
    void ToLongSlalom();
    void ToRaceAndSave();
    void ToRace2AndSave();
    void ToRace3AndSave();
    void ToRace4AndSave();
    void ToRace5AndSave();
    void ToRace6AndSave();
    void ToRace7AndSave();
    void ToRace8AndSave();
    void ToPractice1AndSave();
    void ToPractice2AndSave();
    void RateGame();
    void MoreGames();
    void Facebook();
    void Instagram();
    void Youtube();

    gh::Handle<gh::Label> goldText;
    gh::Handle<gh::Label> goldTextMainMenu;
    gh::Handle<gh::RectTransform> menuContainer;
    gh::Handle<gh::SceneObject> gameModePanel, controlPanel, slalomsPanel, racesPanel, practicePanel;
    gh::Handle<gh::SceneObject> settingsPannel;
    gh::Handle<gh::SceneObject> rewardMenu;
    gh::Handle<gh::SceneObject> lowSettingsButton, highSettingsButton, ultraSettingsButton;
    gh::Handle<gh::SceneObject> volanText, leftRightText, volanHighlight, leftRightHighlight;
    gh::Handle<gh::SceneObject> race2LockedButton, race3LockedButton, race4LockedButton;
    gh::Handle<gh::SceneObject> truck1ImageOpenWorld, truck2ImageOpenWorld, truck3ImageOpenWorld, truck4ImageOpenWorld,
        truck5ImageOpenWolrd, truck6ImageOpenWorld, truck7ImageOpenWorld, truck8ImageOpenWorld, truck9ImageOpenWorld,
        truck10ImageOpenWorld, truck11ImageOpenWorld, truck12ImageOpenWorld, truck13ImageOpenWorld,
        truck14ImageOpenWorld, truck15ImageOpenWorld, truck16ImageOpenWorld, truck17ImageOpenWorld;
    std::shared_ptr<gh::Material> materialJanta1;
    std::shared_ptr<gh::Texture> texturaJanta1, texturaJanta2, texturaJanta3, texturaJanta4, texturaJanta5,
        texturaJanta6;
    gh::Handle<gh::ColorPicker> fcpJante;
    /// The showroom's step buttons: each is pressable only while there is a truck on its side.
    gh::Handle<gh::Button> previousTruckButton, nextTruckButton;
    /// One marker per rim button, in button order: the marker of the rim on the material shows.
    std::vector<gh::Handle<gh::SceneObject>> rimMarkers;
    gh::Handle<gh::SceneObject> loadingScreenObj;
    gh::Handle<gh::Slider> slider;

    static inline bool truck1 = false;
    static inline bool truck2 = false;
    static inline bool truck3 = false;
    static inline bool truck4 = false;
    static inline bool truck5 = false;
    static inline bool truck6 = false;
    static inline bool truck7 = false;
    static inline bool truck8 = false;
    static inline bool truck9 = false;
    static inline bool truck10 = false;
    static inline bool truck11 = false;
    static inline bool truck12 = false;
    static inline bool truck13 = false;
    static inline bool truck14 = false;
    static inline bool truck15 = false;
    static inline bool truck16 = false;
    static inline bool truck17 = false;
    static inline bool truckSelected = false;
    static inline bool shortLap = false;
    static inline bool mediumLap = false;
    static inline bool longLap = false;

    /// The seventeen truck flags in roster order (truck1 first).
    [[nodiscard]] static std::array<bool*, kTrucks> truckFlags();
    /// Sets the flag of truck `number` (1 … 17) and clears the other sixteen; any other number changes none.
    static void setTruckFlag(int number);
    /// The number (1 … 17) of the first set truck flag, or 0 when none is set.
    [[nodiscard]] static int firstSetTruck();

    /// One resumable loading screen: begins the asynchronous load of a build index, moves the bar with
    /// its progress, and lets the new scene in once it waits at exactly 0.9.
    class LoadingScreen;

private:
    // Each concern adds its own rows to the type table, beside its code.
    static void describeShowroom(gh::TypeBuilder<MenuScene>& t);
    static void describeRims(gh::TypeBuilder<MenuScene>& t);
    static void describeNavigation(gh::TypeBuilder<MenuScene>& t);
    static void describeSettings(gh::TypeBuilder<MenuScene>& t);
    static void describeLaunches(gh::TypeBuilder<MenuScene>& t);

    // Shared by the concerns (MenuScene.cpp).
    void UpdateGoldText();
    void save();
    /// A stored integer preference, 0 when it or the store is missing.
    [[nodiscard]] int readPref(const char* key) const;
    /// Stores an integer preference; a failed write is logged.
    void writePref(const char* key, int value);
    /// Flips an object's active state; returns the new state (false when there is no object).
    static bool flip(const gh::Handle<gh::SceneObject>& object);

    /// Shows truck n + 1 (n from 0 to 16) and sets only its flag; any other n does nothing.
    void showTruck(int n);

    /// Puts the texture of rim `rim` (0 … 5, in button order) on the rim material and shows only its marker.
    void setRim(std::size_t rim);
    /// Gives the rim material the colour picker's colour.
    void tintRims();
    void showScreensInView();

    /// Shows the lock overlay of each race from 2 to 4 not yet unlocked; 5 and more change none.
    void setLockOverlays(int unlocked);

    void setQualityMarkers(int quality);
    /// Records quality `level` (0 … 2) and shows its marker; the engine takes it when the settings toggle.
    void chooseQuality(std::size_t level);
    void storeControl(int controller, bool firstChoice);

    /// Launches row `row` of the launch table: time running, save, then its scene at once or behind the
    /// loading screen; nothing while a load runs.
    void launch(std::size_t row);
    /// Starts the loading screen's step function for `buildIndex`.
    void startLoadingScreen(int buildIndex);
    [[nodiscard]] bool loadInProgress() const;
    void openLink(const char* name);

    gh::Handle<gh::CanvasGroup> fadeGroup;
    float fadeInSpeed = 0.33f;
    glm::vec3 desiredMenuPosition{0.0f};
    int truckNum = 0;
    std::shared_ptr<gh::AsyncLoad> async;
    int raceNum = 0;
    int ControlNum = 0;
};
