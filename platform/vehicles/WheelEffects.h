#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/GroundSurface.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>

namespace gh
{

class AudioSource;
class ParticleEmitter;
class SceneObject;
class WheelCollider;

/// The skid effects of one wheel, on the wheel collider's object: tyre smoke puffs at the bottom of the
/// wheel, a skid sound, and a skid mark that follows the wheel while it slides. A finished mark stays in
/// the world for `trailLifetime` seconds, even when the truck itself is gone. While the skid sound plays it
/// follows the tyre's slip (louder and higher the harder it slides) and the ground (a squeal on asphalt, a
/// lower scrub on dirt, grass and sand).
class WheelEffects : public Component
{
public:
    static void describe(TypeBuilder<WheelEffects>& t);

    Handle<ParticleEmitter> tyreSmoke; ///< default: the emitter on this object, else on an object above
    Handle<AudioSource> skidSound;     ///< default: the audio source on this object
    float trailWidth = 0.35f;          ///< metres
    float trailLifetime = 10.0f;       ///< seconds a finished skid mark stays
    float quietSlip = 0.3f;            ///< slip at which the skid sound is quietest
    float loudSlip = 1.2f;             ///< slip at and above which it is at the source's full volume
    float quietShare = 0.35f;          ///< share of the full volume at `quietSlip`

    /// Volume share (0 … 1 of the source's full volume) and pitch of the skid sound at `slip` on `surface`.
    void skidSoundAt(float slip, GroundSurface surface, float& volumeShare, float& pitch) const;

    /// One smoke puff at the bottom of the wheel; starts a skid mark if none runs, and extends it.
    void emitTyreSmoke();
    /// Starts the skid sound and sets the playing flag.
    void playSkidSound();
    /// Stops the skid sound and clears the playing flag.
    void stopSkidSound();
    /// Leaves the running skid mark in the world; it is removed `trailLifetime` seconds later.
    void endSkidTrail();
    /// Set by playSkidSound, cleared by stopSkidSound.
    [[nodiscard]] bool isSkidSoundPlaying() const { return m_skidSoundPlaying; }
    /// The running skid mark's object, or nullptr.
    [[nodiscard]] SceneObject* skidTrail() const { return m_trail.get(); }
    /// World point where the tyre meets the ground: the wheel's centre lowered by its radius.
    [[nodiscard]] glm::vec3 wheelBottom() const;

    void awake() override;
    void onDisable() override;
    void update() override;

private:
    Handle<WheelCollider> m_wheel;
    Handle<SceneObject> m_trail;
    bool m_skidSoundPlaying = false;
    float m_fullVolume = 1.0f; ///< the skid source's volume as the scene set it
};

} // namespace gh
