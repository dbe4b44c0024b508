/*
 * Sets up a practice circuit and maps its panel operations onto the LevelManager base. start()
 * applies the steering control, view distance, scenery and truck in turn; the other operations
 * open or close the pause panel or leave for a named scene.
 */
#include "levels/PracticeManager.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveState.h"

namespace
{
constexpr std::array<float, 3> kPracticeFarClip = {180.0f, 270.0f, 360.0f};
}

void PracticeManager::describe(gh::TypeBuilder<PracticeManager>& t)
{
    describeTrucks(t);
    t.field("leftRight", &PracticeManager::leftRight)
        .field("volan", &PracticeManager::volan)
        .field("highSettingsObjects", &PracticeManager::highSettingsObjects)
        .field("pausePanel", &PracticeManager::pausePanel)
        .operation("OpenPausePanel", &PracticeManager::OpenPausePanel)
        .operation("ClosePausePanel", &PracticeManager::ClosePausePanel)
        .operation("RestartPractice1", &PracticeManager::RestartPractice1)
        .operation("RestartPractice2", &PracticeManager::RestartPractice2)
        .operation("ToMainMenu", &PracticeManager::ToMainMenu);
}

void PracticeManager::start()
{
    applyControlScheme(leftRight, volan);
    // Both 1 and 2 show the High scenery here, and 0 hides it; there is no separate Ultra set as
    // in the open world. A false return leaves the scenery untouched.
    if (applyViewDistance(kPracticeFarClip))
        setActive(highSettingsObjects, SaveState::settingsbutton != 0);
    activateChosenTruck(false);
}

void PracticeManager::OpenPausePanel()
{
    showPause(pausePanel, true);
}

void PracticeManager::ClosePausePanel()
{
    showPause(pausePanel, false);
}

// The target is a fixed scene name, so this loads Practice1 whichever circuit is running.
void PracticeManager::RestartPractice1()
{
    leaveTo("Practice1", true);
}

void PracticeManager::RestartPractice2()
{
    leaveTo("Practice2", true);
}

void PracticeManager::ToMainMenu()
{
    leaveTo("Menu", true);
}
