/*
 * Takes the penalty off the shared level score on the truck's first touch, copies the result to
 * the record and the label, and switches the obstacle off.
 */
#include "gameplay/SlalomObstacles.h"

#include "gameplay/PlayerTag.h"
#include "gameplay/ScoreText.h"
#include "gameplay/ScoringSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

void SlalomObstacles::describe(gh::TypeBuilder<SlalomObstacles>& t)
{
    t.field("wrongSound", &SlalomObstacles::wrongSound).field("levelScoreText", &SlalomObstacles::levelScoreText);
}

void SlalomObstacles::onTriggerEnter(gh::SceneObject& other)
{
    if (m_hit || !belongsToPlayer(other))
        return;
    m_hit = true;
    if (gh::AudioSource* sound = wrongSound.get())
        sound->play();
    // There is no floor at zero: a score of 5 becomes -5.
    ScoringSystem::levelScore -= kPenalty;
    // Without a store or a record the penalty still counts and still shows on the label.
    if (SaveManager* store = SaveManager::Instance.get(); store && store->state)
        store->state->level1Gold = ScoringSystem::levelScore;
    setLabelText(levelScoreText, std::to_string(ScoringSystem::levelScore));
    object().setActive(false);
}
