/*
 * Drives one wheel's smoke, skid mark and skid sound. awake() resolves the references, then the
 * operations registered in describe() start and stop the effects. Repeated emitTyreSmoke() calls
 * extend one mark until endSkidTrail() lets go of it, while playSkidSound() and stopSkidSound()
 * set a flag that update() reads to retune the sound from the wheel's current slip and surface.
 */
#include "platform/vehicles/WheelEffects.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace gh
{

void WheelEffects::describe(TypeBuilder<WheelEffects>& t)
{
    t.field("tyreSmoke", &WheelEffects::tyreSmoke)
        .field("skidSound", &WheelEffects::skidSound)
        .field("trailWidth", &WheelEffects::trailWidth)
        .field("trailLifetime", &WheelEffects::trailLifetime)
        .field("quietSlip", &WheelEffects::quietSlip)
        .field("loudSlip", &WheelEffects::loudSlip)
        .field("quietShare", &WheelEffects::quietShare)
        .operation("EmitTyreSmoke", &WheelEffects::emitTyreSmoke)
        .operation("PlaySkidSound", &WheelEffects::playSkidSound)
        .operation("StopSkidSound", &WheelEffects::stopSkidSound)
        .operation("EndSkidTrail", &WheelEffects::endSkidTrail)
        .property("skidSoundPlaying", &WheelEffects::isSkidSoundPlaying);
}

void WheelEffects::awake()
{
    m_wheel = Handle<WheelCollider>(object().getComponent<WheelCollider>());
    if (!skidSound)
        skidSound = Handle<AudioSource>(object().getComponent<AudioSource>());
    // Taken once here because update() overwrites the source's volume; scaling the live value
    // instead would shrink it frame after frame.
    if (AudioSource* source = skidSound.get())
        m_fullVolume = source->volume;
    // The search begins at this object and climbs, so the nearest emitter wins and several wheels
    // can share one on a common parent.
    if (!tyreSmoke)
        for (SceneObject* o = &object(); o && !tyreSmoke; o = o->parent())
            tyreSmoke = Handle<ParticleEmitter>(o->getComponent<ParticleEmitter>());
}

// A wheel enabled again then begins a new mark instead of stretching the old one to wherever it is
// now.
void WheelEffects::onDisable()
{
    endSkidTrail();
}

void WheelEffects::skidSoundAt(float slip, GroundSurface surface, float& volumeShare, float& pitch) const
{
    // Loose ground scrubs rather than squeals: the same hiss, played lower.
    static constexpr float kSurfacePitch[] = {1.0f, 0.7f, 0.6f, 0.5f}; // asphalt, dirt, grass, sand
    const auto index = static_cast<std::size_t>(surface);
    const float surfacePitch = index < std::size(kSurfacePitch) ? kSurfacePitch[index] : 1.0f;
    const float span = loudSlip - quietSlip;
    // When loudSlip is not above quietSlip there is no range to divide by, so the sound plays at
    // full share.
    const float t = span > 0.0f ? std::clamp((std::abs(slip) - quietSlip) / span, 0.0f, 1.0f) : 1.0f;
    volumeShare = quietShare + (1.0f - quietShare) * t;
    pitch = surfacePitch * (0.85f + 0.3f * t);
}

void WheelEffects::update()
{
    AudioSource* source = skidSound.get();
    const WheelCollider* wheel = m_wheel.get();
    if (!m_skidSoundPlaying || !source || !wheel)
        return;
    const WheelHit& hit = wheel->groundHit();
    float share = 0.0f;
    // The larger slip magnitude counts, so a locked wheel and a sideways slide both raise the
    // sound. The pitch is written straight into the source.
    skidSoundAt(std::max(std::abs(hit.forwardSlip), std::abs(hit.sidewaysSlip)), hit.surface, share, source->pitch);
    source->volume = m_fullVolume * share;
}

glm::vec3 WheelEffects::wheelBottom() const
{
    const Transform& t = object().transform();
    if (WheelCollider* wheel = m_wheel.get())
    {
        glm::vec3 position;
        glm::quat rotation;
        wheel->worldPose(position, rotation);
        // One radius down the object's own up axis from the wheel centre, so the point follows the
        // vehicle's lean.
        return position - t.up() * wheel->radius;
    }
    return t.position();
}

void WheelEffects::emitTyreSmoke()
{
    const glm::vec3 bottom = wheelBottom();
    if (ParticleEmitter* smoke = tyreSmoke.get())
        smoke->emit(bottom, 1);
    glm::vec3 normal = object().transform().up();
    if (WheelCollider* wheel = m_wheel.get(); wheel && wheel->isGrounded())
        normal = wheel->groundHit().normal;
    // The mark is a separate scene object, created by the first puff after the previous mark
    // ended; later puffs only add points.
    if (!m_trail)
    {
        SceneObject& trail = scene().createObject("SkidTrail");
        trail.transform().setPosition(bottom);
        trail.addComponent<TrailRenderer>().width = trailWidth;
        m_trail = Handle<SceneObject>(&trail);
    }
    if (TrailRenderer* renderer = m_trail->getComponent<TrailRenderer>())
        renderer->addPoint(bottom, normal);
}

void WheelEffects::playSkidSound()
{
    if (AudioSource* source = skidSound.get())
        source->play();
    // Set even without a source; update() checks for one itself.
    m_skidSoundPlaying = true;
}

void WheelEffects::stopSkidSound()
{
    if (AudioSource* source = skidSound.get())
        source->stop();
    m_skidSoundPlaying = false;
}

void WheelEffects::endSkidTrail()
{
    SceneObject* trail = m_trail.get();
    // Cleared before anything else, so the next puff starts a fresh mark while this one lives out
    // trailLifetime.
    m_trail.reset();
    if (!trail)
        return;
    // The mark schedules its own removal, so it goes even when this wheel is destroyed first.
    if (TrailRenderer* renderer = trail->getComponent<TrailRenderer>())
        renderer->callLater(trailLifetime,
                            [mark = Handle<SceneObject>(trail)]
                            {
                                // The handle yields null if the mark was already destroyed before
                                // the delay ran out.
                                if (SceneObject* o = mark.get())
                                    o->destroy();
                            });
    else
        trail->destroy();
}

} // namespace gh
