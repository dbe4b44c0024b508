/*
 * Moves the menu between its three side-by-side screens and shows or hides the panels on them.
 * NavigateTo only sets desiredMenuPosition, while SetCameraTo also puts the container there at
 * once. showScreensInView works from where the container is now, not from its target, so it also
 * holds while the two differ. The panel methods switch scene objects through setActive and flip,
 * and two of them read a stored preference to decide what is shown.
 */
#include "menu/MenuScene.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace
{
// Distance between the middles of neighbouring screens, in canvas units; both the navigation
// targets and the visibility test depend on it.
constexpr float kScreenWidth = 1280.0f;
} // namespace

// The strings must match the names used from outside the code, unusual spellings such as
// "ToogleRaceMenu" included.
void MenuScene::describeNavigation(gh::TypeBuilder<MenuScene>& t)
{
    t.field("menuContainer", &MenuScene::menuContainer)
        .field("gameModePanel", &MenuScene::gameModePanel)
        .field("controlPanel", &MenuScene::controlPanel)
        .field("slalomsPanel", &MenuScene::slalomsPanel)
        .field("racesPanel", &MenuScene::racesPanel)
        .field("practicePanel", &MenuScene::practicePanel)
        .field("rewardMenu", &MenuScene::rewardMenu)
        .field("race2LockedButton", &MenuScene::race2LockedButton)
        .field("race3LockedButton", &MenuScene::race3LockedButton)
        .field("race4LockedButton", &MenuScene::race4LockedButton)
        .readOnly("desiredMenuPosition", &MenuScene::desiredMenuPosition)
        .readOnly("raceNum", &MenuScene::raceNum)
        .readOnly("ControlNum", &MenuScene::ControlNum)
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
        .operation("ToogleRaceMenu", &MenuScene::ToogleRaceMenu)
        .operation("TooglePracticeMenu", &MenuScene::TooglePracticeMenu);
}

// ---- The screens: the main one in the middle, screen 1 to its right, screen 2 (the shop) to its left ----

void MenuScene::NavigateTo(int menuIndex)
{
    // The container moves opposite to the screen wanted: index 1 gives x = -1280, which brings the
    // screen at +1280 to the middle, and index 2 gives +1280. Any other index, not just 0, leads
    // back to the main screen.
    const float x = menuIndex == 1 ? -kScreenWidth : menuIndex == 2 ? kScreenWidth : 0.0f;
    desiredMenuPosition = glm::vec3(x, 0.0f, 0.0f);
}

// On a screen wider than 16:9 the canvas shows more than 1280 units across, so the screens beside the one in
// view would peek in at its edges: a screen is drawn and takes the pointer only while part of it is within
// one screen width of the middle (in view, or gliding in or out).
void MenuScene::showScreensInView()
{
    const gh::RectTransform* container = menuContainer.get();
    if (!container)
        return;
    // Adding the two x values gives a screen's offset from the middle. With the container at
    // -1280, the screen at +1280 comes to 0 and is visible, while the main one comes to -1280 and
    // is hidden. The one unit taken off the limit keeps a neighbour hidden when rounding leaves it
    // slightly under 1280.
    for (gh::SceneObject* screen : container->object().children())
        if (auto* rect = screen->getComponent<gh::RectTransform>())
            rect->visible = std::abs(container->anchoredPosition.x + rect->anchoredPosition.x) < kScreenWidth - 1.0f;
}

// Jumps without a glide: target and current position become equal, so no distance is left to
// cover.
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

// ---- The panels ------------------------------------------------------------------------------------------

void MenuScene::OpenControlPanel()
{
    // The preference is 0 until storeControl writes 1 on the first choice of controls, so a player
    // who has chosen goes straight to the game modes.
    ControlNum = readPref("controlSelected");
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

void MenuScene::ToogleRaceMenu()
{
    // The value flip returns drives the clock: true stops scaled game time, false sets it running
    // at normal speed. The unlocked race is read again on each toggle, so the overlays follow
    // progress made since the last one.
    const bool shown = flip(racesPanel);
    engine().time().setTimeScale(shown ? 0.0f : 1.0f);
    raceNum = readPref("UnlockedRace");
    setLockOverlays(raceNum);
}

// An overlay is shown while its race number is above `unlocked`: with 3, races 2 and 3 lose theirs
// and race 4 keeps it. From 5 upwards the overlays stay as they are.
void MenuScene::setLockOverlays(int unlocked)
{
    if (unlocked >= 5)
        return;
    setActive(race2LockedButton, unlocked < 2);
    setActive(race3LockedButton, unlocked < 3);
    setActive(race4LockedButton, unlocked < 4);
}

void MenuScene::TooglePracticeMenu()
{
    flip(practicePanel);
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
