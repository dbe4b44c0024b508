/*
 * Sets up a slalom level and serves its pause panel. start() hides the panel and fills the score
 * labels; the operations registered in describe() then pause, leave or restart the run. They share
 * the engine's time scale, which a finished run keeps at 0 until ExitSlalom or RestartLevel sets
 * it back to 1.
 */
#include "levels/SlalomManager.h"

#include "gameplay/CountdownSlalom.h"
#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

namespace
{
constexpr std::array<float, 3> kSlalomFarClip = {180.0f, 270.0f, 360.0f};
}

void SlalomManager::describe(gh::TypeBuilder<SlalomManager>& t)
{
    describeTrucks(t);
    t.field("leftRight", &SlalomManager::leftRight)
        .field("volan", &SlalomManager::volan)
        .field("pauseMenu", &SlalomManager::pauseMenu)
        .field("totalScoreText", &SlalomManager::totalScoreText)
        .field("levelScoreText", &SlalomManager::levelScoreText)
        .operation("TogglePauseMenu", &SlalomManager::TogglePauseMenu)
        .operation("ExitSlalom", &SlalomManager::ExitSlalom)
        .operation("RestartLevel", &SlalomManager::RestartLevel)
        .operation("RateGame", &SlalomManager::RateGame);
}

void SlalomManager::start()
{
    setActive(pauseMenu, false);
    // Zeroed before setScoreLabel reads it, so the level label opens at 0 whatever the static
    // held.
    ScoringSystem::levelScore = 0;
    setScoreLabel(totalScoreText, TotalScoreOpenWorld::totalScoreOpenWorld);
    setScoreLabel(levelScoreText, ScoringSystem::levelScore);
    if (SaveManager* store = SaveManager::Instance.get())
        store->Load();
    applyControlScheme(leftRight, volan);
    applyViewDistance(kSlalomFarClip);
    activateChosenTruck(false);
}

void SlalomManager::TogglePauseMenu()
{
    // After a finish or a loss the game stays frozen: closing the pause panel must not let the clock,
    // the physics or the gates run again.
    if (CountdownSlalom::runOver)
    {
        if (gh::SceneObject* panel = pauseMenu.get())
            panel->setActive(!panel->activeSelf());
        // Set on both opening and closing, so time stays at 0 whichever way the panel went.
        engine().time().setTimeScale(0.0f);
        return;
    }
    togglePause(pauseMenu);
}

void SlalomManager::ExitSlalom()
{
    // A finished run leaves the scale at 0, which would freeze the menu too.
    engine().time().setTimeScale(1.0f);
    ScoringSystem::levelScore = 0;
    save();
    engine().scenes().loadScene("Menu");
}

void SlalomManager::RestartLevel()
{
    engine().time().setTimeScale(1.0f);
    engine().scenes().loadScene(scene().name());
    // The score is static, so reloading the scene does not reset it by itself.
    ScoringSystem::levelScore = 0;
}

void SlalomManager::RateGame()
{
    openStorePage();
}
