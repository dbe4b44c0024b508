/*
 * Answers a hit by the player's truck with a sound and one delayed removal. Two guards work apart:
 * the last hit's frame number limits the sound, the removing flag limits the removal.
 */
#include "gameplay/DestroySign.h"

#include "gameplay/PlayerTag.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/reflect/TypeBuilder.h"

void DestroySign::describe(gh::TypeBuilder<DestroySign>& t)
{
    t.field("impact", &DestroySign::impact).operation("DestroySigns", &DestroySign::DestroySigns);
}

void DestroySign::start()
{
    audioSource = gh::Handle<gh::AudioSource>(object().getComponent<gh::AudioSource>());
}

void DestroySign::onCollisionEnter(const gh::Collision& collision)
{
    const gh::SceneObject* other = collision.other.get();
    const long frame = engine().time().frameCount();
    // Three colliders touching in frame 100 sound once; a contact in frame 101 sounds again.
    if (!other || !belongsToPlayer(*other) || frame == m_lastHitFrame)
        return;
    m_lastHitFrame = frame;
    if (gh::AudioSource* source = audioSource.get())
        source->playOneShot(impact, kImpactVolume);
    if (m_removing)
        return;
    // Set before scheduling, so later hits do not queue a second removal.
    m_removing = true;
    callLater(kRemoveDelay, [this] { DestroySigns(); });
}

void DestroySign::DestroySigns()
{
    object().destroy();
}
