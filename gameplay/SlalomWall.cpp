/*
 * Adds the gate's points to the shared level score on the truck's first pass, and redraws the
 * score label.
 */
#include "gameplay/SlalomWall.h"

#include "gameplay/PlayerTag.h"
#include "gameplay/ScoreText.h"
#include "gameplay/ScoringSystem.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"

void SlalomWall::describe(gh::TypeBuilder<SlalomWall>& t)
{
    t.field("coinSound", &SlalomWall::coinSound).field("levelScoreText", &SlalomWall::levelScoreText);
}

void SlalomWall::onTriggerEnter(gh::SceneObject& other)
{
    if (m_passed || !belongsToPlayer(other))
        return;
    m_passed = true;
    if (gh::AudioSource* sound = coinSound.get())
        sound->play();
    // Switching the object off does not end this call, so the points and the label below still
    // follow.
    object().setActive(false);
    ScoringSystem::levelScore += kPoints;
    setLabelText(levelScoreText, std::to_string(ScoringSystem::levelScore));
}
