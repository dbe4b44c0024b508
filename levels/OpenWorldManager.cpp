/*
 * Sets up the open world from the saved settings and serves its pause panel and exits. start()
 * puts the view distance, scenery, steering control and truck in place, mostly through helpers of
 * the LevelManager base. The scenery choice sits in qualityScenery(), which both start() and
 * addStartSwitches() read. Leaving and restarting both go through leaveTo().
 */
#include "levels/OpenWorldManager.h"

#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

namespace
{
constexpr std::array<float, 3> kOpenWorldFarClip = {170.0f, 240.0f, 370.0f};
}

void OpenWorldManager::describe(gh::TypeBuilder<OpenWorldManager>& t)
{
    describeTrucks(t);
    t.field("leftRightButtons", &OpenWorldManager::leftRightButtons)
        .field("volanButton", &OpenWorldManager::volanButton)
        .field("highSettingsObjects", &OpenWorldManager::highSettingsObjects)
        .field("ultraSettingsObjects", &OpenWorldManager::ultraSettingsObjects)
        .field("pauseMenu", &OpenWorldManager::pauseMenu)
        .field("totalScoreText", &OpenWorldManager::totalScoreText)
        .operation("TogglePauseMenu", &OpenWorldManager::TogglePauseMenu)
        .operation("ToMenuAndSave", &OpenWorldManager::ToMenuAndSave)
        .operation("RestartLevelAndSave", &OpenWorldManager::RestartLevelAndSave);
}

void OpenWorldManager::start()
{
    setActive(pauseMenu, false);
    setScoreLabel(totalScoreText, TotalScoreOpenWorld::totalScoreOpenWorld);
    if (SaveManager* store = SaveManager::Instance.get())
        store->Load();
    // Scenery is switched only when applyViewDistance() returns true; otherwise the objects keep
    // the state the scene gave them.
    if (applyViewDistance(kOpenWorldFarClip))
        for (const auto& [object, on] : qualityScenery())
            object->setActive(on);
    applyControlScheme(leftRightButtons, volanButton);
    activateChosenTruck(false);
}

// Takes its pairs from the same helper as start(), so scenery added there reaches both.
void OpenWorldManager::addStartSwitches(StartSwitches& out) const
{
    for (const auto& [object, on] : qualityScenery())
        out.emplace_back(object, on);
}

std::vector<std::pair<gh::SceneObject*, bool>> OpenWorldManager::qualityScenery() const
{
    const int quality = SaveState::settingsbutton;
    std::vector<std::pair<gh::SceneObject*, bool>> scenery;
    // Quality 0 turns both sets off, 1 shows only High and 2 only Ultra. A value such as -1 or 3
    // gives an empty list, which leaves both sets as they are.
    if (quality < 0 || quality > 2)
        return scenery;
    if (highSettingsObjects)
        scenery.emplace_back(highSettingsObjects.get(), quality == 1);
    if (ultraSettingsObjects)
        scenery.emplace_back(ultraSettingsObjects.get(), quality == 2);
    return scenery;
}

void OpenWorldManager::TogglePauseMenu()
{
    togglePause(pauseMenu);
}

void OpenWorldManager::ToMenuAndSave()
{
    leaveTo("Menu", true);
}

void OpenWorldManager::RestartLevelAndSave()
{
    // Reloads whichever scene is running, so no scene name is fixed here.
    leaveTo(scene().name(), true);
}
