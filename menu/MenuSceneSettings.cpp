/*
 * Keeps the quality and steering choices of the settings panel. A quality button only moves the
 * marker and saves the level in SaveState; ToggleSettingsMenu later hands that level to the
 * engine. Steering choices go straight to preferences through storeControl, which serves both the
 * settings panel and the very first choice.
 */
#include "menu/MenuScene.h"
#include "menu/RowOf.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/QualitySettings.h"
#include "progress/SaveState.h"

#include <iterator>

namespace
{
using M = MenuScene;

/// One quality button, in level order (0 Low, 1 High, 2 Ultra): the operation it calls and the marker it shows.
struct Quality
{
    const char* operation;
    void (MenuScene::*op)();
    const char* markerName;
    gh::Handle<gh::SceneObject> MenuScene::*marker;
};

// The row index is the quality level itself, stored in SaveState::settingsbutton, so reordering
// rows would change what existing saves mean.
constexpr Quality kQualities[] = {
    {"ToggleSettingsButtonLow", &M::ToggleSettingsButtonLow, "lowSettingsButton", &M::lowSettingsButton},
    {"ToggleSettingsButtonHigh", &M::ToggleSettingsButtonHigh, "highSettingsButton", &M::highSettingsButton},
    {"ToggleSettingsButtonUltra", &M::ToggleSettingsButtonUltra, "ultraSettingsButton", &M::ultraSettingsButton},
};

// Guards against a stored number that has no row; with three rows, 0 to 2 pass.
bool knownQuality(int quality)
{
    return quality >= 0 && quality < static_cast<int>(std::size(kQualities));
}
} // namespace

void MenuScene::describeSettings(gh::TypeBuilder<MenuScene>& t)
{
    t.field("settingsPannel", &MenuScene::settingsPannel)
        .field("volanText", &MenuScene::volanText)
        .field("leftRightText", &MenuScene::leftRightText)
        .field("volanHighlight", &MenuScene::volanHighlight)
        .field("leftRightHighlight", &MenuScene::leftRightHighlight)
        .operation("ToggleSettingsMenu", &MenuScene::ToggleSettingsMenu);
    for (const Quality& quality : kQualities)
        t.field(quality.markerName, quality.marker).operation(quality.operation, quality.op);
    t.operation("ToggleSettingsControllerButtons", &MenuScene::ToggleSettingsControllerButtons)
        .operation("ToggleSettingsControllerVolan", &MenuScene::ToggleSettingsControllerVolan)
        .operation("ToggleFirstSettingsControllerButtons", &MenuScene::ToggleFirstSettingsControllerButtons)
        .operation("ToggleFirstSettingsControllerVolan", &MenuScene::ToggleFirstSettingsControllerVolan);
}

// ---- Quality: chosen in the panel, given to the engine when the panel is toggled ----------------------

void MenuScene::ToggleSettingsMenu()
{
    // The rest runs on opening as well as closing, so a level picked while the panel is open takes
    // effect when it is toggled shut.
    flip(settingsPannel);
    const int quality = SaveState::settingsbutton;
    if (!knownQuality(quality))
        return;
    if (gh::QualitySettings* settings = engine().service<gh::QualitySettings>())
    {
        // High and Ultra share engine level 2 and differ only in shadows: 0 gives level 0 without
        // shadows, 1 gives level 2 without, and 2 gives level 2 with all of them.
        settings->setQualityLevel(quality == 0 ? 0 : 2, true);
        settings->setShadows(quality == 2 ? gh::ShadowQuality::All : gh::ShadowQuality::Disable);
    }
    save();
}

// Turns exactly one marker on and the others off. An unknown level leaves the markers alone,
// rather than switching them all off.
void MenuScene::setQualityMarkers(int quality)
{
    if (!knownQuality(quality))
        return;
    for (std::size_t i = 0; i < std::size(kQualities); ++i)
        setActive(this->*kQualities[i].marker, static_cast<int>(i) == quality);
}

// Leaves the engine's settings untouched, so the picture does not change until ToggleSettingsMenu
// runs.
void MenuScene::chooseQuality(std::size_t level)
{
    const int quality = static_cast<int>(level);
    setQualityMarkers(quality);
    SaveState::settingsbutton = quality;
    save();
}

void MenuScene::ToggleSettingsButtonLow()
{
    chooseQuality(rowOf(kQualities, &MenuScene::ToggleSettingsButtonLow));
}

void MenuScene::ToggleSettingsButtonHigh()
{
    chooseQuality(rowOf(kQualities, &MenuScene::ToggleSettingsButtonHigh));
}

void MenuScene::ToggleSettingsButtonUltra()
{
    chooseQuality(rowOf(kQualities, &MenuScene::ToggleSettingsButtonUltra));
}

// ---- Controls: the steering buttons (0) or the wheel (1) ---------------------------------------------------

void MenuScene::storeControl(int controller, bool firstChoice)
{
    writePref("Controller", controller);
    if (firstChoice)
    {
        // Records that a choice has been made, whichever it was; OpenControlPanel reads this to
        // skip the control panel from then on.
        writePref("controlSelected", 1);
        setActive(volanHighlight, controller == 1);
        setActive(leftRightHighlight, controller == 0);
    }
    else
    {
        // Later changes mark the settings panel's texts instead of the first-choice highlights,
        // and need not touch "controlSelected".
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
