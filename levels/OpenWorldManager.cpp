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
    if (applyViewDistance(kOpenWorldFarClip))
    {
        // Ultra shows its own scenery instead of, not beside, the High scenery.
        setActive(highSettingsObjects, SaveState::settingsbutton == 1);
        setActive(ultraSettingsObjects, SaveState::settingsbutton == 2);
    }
    applyControlScheme(leftRightButtons, volanButton);
    activateChosenTruck(false);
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
    leaveTo(scene().name(), true);
}
