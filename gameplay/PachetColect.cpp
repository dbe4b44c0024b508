/*
 * Turns a touch of terrain or water, whether collision or trigger, into a single loss: a sound,
 * the object's removal, lower totals and a save. Both totals are statics of other classes, so the
 * losses of all packages add up in one place.
 */
#include "gameplay/PachetColect.h"

#include "gameplay/ScoringSystem.h"
#include "gameplay/TotalScoreOpenWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Events.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "progress/SaveManager.h"

void PachetColect::describe(gh::TypeBuilder<PachetColect>& t)
{
    t.field("impactSound", &PachetColect::impactSound)
        .field("nrPachete", &PachetColect::nrPachete)
        .field("valoarePachet", &PachetColect::valoarePachet)
        .staticField("obiectPicat", &PachetColect::obiectPicat);
}

void PachetColect::awake()
{
    // Each waking package overwrites the shared value, so packages of one level need the same
    // nrPachete; otherwise the last to wake decides.
    ScoringSystem::levelScore = nrPachete;
    obiectPicat = false;
}

void PachetColect::onCollisionEnter(const gh::Collision& collision)
{
    if (const gh::SceneObject* other = collision.other.get(); other && losesPackage(*other))
        lose();
}

void PachetColect::onTriggerEnter(gh::SceneObject& other)
{
    if (losesPackage(other))
        lose();
}

bool PachetColect::losesPackage(const gh::SceneObject& other)
{
    return other.name() == kTerrainName || other.tag() == kWaterTag;
}

void PachetColect::lose()
{
    if (m_lost)
        return;
    m_lost = true;
    obiectPicat = true;
    if (gh::AudioSource* sound = impactSound.get())
        sound->play();
    object().destroy();
    // The test is on the value before the loss, so one loss can take it below zero.
    if (ScoringSystem::levelScore <= 0)
        ScoringSystem::levelScore = 0;
    else
    {
        // With 50 left and a package worth 100, cargo goes to -50 and gold drops by 100; the next
        // loss sets cargo to 0 and leaves gold alone.
        ScoringSystem::levelScore -= valoarePachet;
        TotalScoreOpenWorld::totalScoreOpenWorld -= valoarePachet;
    }
    SaveManager::saveProgress();
}
