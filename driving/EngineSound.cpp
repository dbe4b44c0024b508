/*
 * Sets an audio source's pitch and volume each frame from the revs and accelerator input of a
 * CarController. awake() looks up both once, and update() does nothing unless both handles yield
 * an object.
 */
#include "driving/EngineSound.h"

#include "driving/CarController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

void EngineSound::describe(gh::TypeBuilder<EngineSound>& t)
{
    t.field("engineSource", &EngineSound::engineSource)
        .field("lowPitch", &EngineSound::lowPitch)
        .field("highPitch", &EngineSound::highPitch)
        .field("idleVolume", &EngineSound::idleVolume)
        .field("fullVolume", &EngineSound::fullVolume)
        .check(
            [](EngineSound& s, gh::LoadContext& ctx)
            {
                // The comparisons are negated so that a NaN pitch fails too.
                if (!(s.lowPitch > 0.0f) || !(s.highPitch >= s.lowPitch))
                    ctx.fail("lowPitch must be above 0 and highPitch at least lowPitch");
            });
}

float EngineSound::pitchAt(float revs) const
{
    // With the default pitches, revs 0.5 gives 0.55 + 1.35 * 0.5 = 1.225; revs outside 0 to 1 are
    // held at the ends.
    return lowPitch + (highPitch - lowPitch) * std::clamp(revs, 0.0f, 1.0f);
}

void EngineSound::awake()
{
    if (!engineSource)
        engineSource = gh::Handle<gh::AudioSource>(object().getComponent<gh::AudioSource>());
    // The climb starts at this object itself and stops at the first controller found.
    for (gh::SceneObject* o = &object(); o && !m_car; o = o->parent())
        m_car = gh::Handle<CarController>(o->getComponent<CarController>());
}

void EngineSound::update()
{
    gh::AudioSource* source = engineSource.get();
    const CarController* car = m_car.get();
    if (!source || !car)
        return;
    source->pitch = pitchAt(car->Revs());
    // Negative accelerator input is clamped to 0 and so sounds like idling.
    source->volume = idleVolume + (fullVolume - idleVolume) * std::clamp(car->AccelInput(), 0.0f, 1.0f);
    // Started after pitch and volume are set, so the note does not begin with old values.
    if (!source->isPlaying())
        source->play();
}
