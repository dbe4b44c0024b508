#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"

namespace gh
{
class AudioSource;
}
class CarController;

/// The engine note of a truck: every frame its looping audio source is pitched by the drive model's revs
/// (which rise through each gear and drop at every shift up) and made louder by the accelerator.
/// It sits on the truck or below it and drives the nearest CarController above.
class EngineSound : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<EngineSound>& t);

    gh::Handle<gh::AudioSource> engineSource; ///< default: the audio source on this object
    float lowPitch = 0.55f;                   ///< playback rate at revs 0 (idle)
    float highPitch = 1.9f;                   ///< playback rate at revs 1 (the top of a gear)
    float idleVolume = 0.35f;                 ///< volume off the accelerator, 0 … 1
    float fullVolume = 0.8f;                  ///< volume at full accelerator, 0 … 1

    /// The pitch the note has at `revs` (0 … 1).
    [[nodiscard]] float pitchAt(float revs) const;

    void awake() override;
    void update() override;

private:
    gh::Handle<CarController> m_car;
};
