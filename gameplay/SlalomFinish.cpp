/*
 * Closes a slalom run when the player's truck enters: it stops time, moves the level score into
 * the record and the running total, then fills the panel. The static `CountdownSlalom::runOver` is
 * the latch that keeps one run from being paid twice.
 */
#include "gameplay/SlalomFinish.h"

#include "gameplay/CountdownSlalom.h"
#include "gameplay/PlayerTag.h"
#include "gameplay/ScoreText.h"
#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

void SlalomFinish::describe(gh::TypeBuilder<SlalomFinish>& t)
{
    t.field("FinishPanel", &SlalomFinish::FinishPanel)
        .field("totalScoreText", &SlalomFinish::totalScoreText)
        .field("levelScoreText", &SlalomFinish::levelScoreText);
}

void SlalomFinish::start()
{
    setActive(FinishPanel, false);
}

void SlalomFinish::onTriggerEnter(gh::SceneObject& other)
{
    if (CountdownSlalom::runOver || !belongsToPlayer(other))
        return;
    // Set before anything is paid, so a second collider of the same truck returns at the test
    // above.
    CountdownSlalom::runOver = true;
    setActive(FinishPanel, true);
    engine().time().setTimeScale(0.0f);
    if (SaveManager* store = SaveManager::Instance.get(); store && store->state)
        store->state->level1Gold = ScoringSystem::levelScore;
    // A total of 500 and a score of 45 give 545; a negative score lowers the total.
    TotalScoreOpenWorld::totalScoreOpenWorld += ScoringSystem::levelScore;
    // The record's gold takes the new total before the save, so the pay outlives leaving the scene.
    SaveManager::keepGold(TotalScoreOpenWorld::totalScoreOpenWorld);
    setLabelText(totalScoreText, std::to_string(TotalScoreOpenWorld::totalScoreOpenWorld));
    setLabelText(levelScoreText, std::to_string(ScoringSystem::levelScore));
    // Cleared last, because the record, the total and the label all read it first.
    ScoringSystem::levelScore = 0;
}
