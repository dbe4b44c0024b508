/*
 * Keeps a camera behind or around a followed object. Each lateUpdate() picks the object, eases a
 * flat heading towards its own, eases a position towards the offset in that heading frame, then
 * pulls the eye clear of obstacles and aims it. The eased heading and position persist between
 * frames, and onEnable() makes the next placement jump straight to its goal.
 */
#include "platform/vehicles/CameraRig.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeBuilder.h"

#include <cmath>

namespace gh
{

namespace
{
constexpr const char* kPlayerTag = "Player";

// Drops the vertical part so that pitch and roll don't tilt the camera frame. An object pointing
// almost straight up or down has no usable flat direction, so the fallback, the rig's last
// heading, is kept.
glm::vec3 flatHeading(const Transform& t, const glm::vec3& fallback)
{
    glm::vec3 f = t.forward();
    f.y = 0.0f;
    return glm::length(f) < 1e-4f ? fallback : glm::normalize(f);
}

/// The frame whose z is `heading` (on the ground plane) and y is world up.
glm::vec3 toWorld(const glm::vec3& heading, const glm::vec3& local)
{
    // With heading (1, 0, 0), right is (0, 0, -1), so a local (0, 2.8, -7.5) becomes (-7.5, 2.8,
    // 0): behind and above.
    const glm::vec3 right(heading.z, 0.0f, -heading.x);
    return right * local.x + glm::vec3(0, 1, 0) * local.y + heading * local.z;
}
} // namespace

void CameraRig::describe(TypeBuilder<CameraRig>& t)
{
    t.field("target", &CameraRig::target)
        .field("camera", &CameraRig::camera)
        .field("offset", &CameraRig::offset)
        .field("look", &CameraRig::look)
        .field("followSpeed", &CameraRig::followSpeed)
        .field("turnSpeed", &CameraRig::turnSpeed)
        .field("clearance", &CameraRig::clearance);
}

SceneObject* CameraRig::followed()
{
    if (SceneObject* t = target.get(); t && t->activeInHierarchy())
        return t;
    // The remembered object is checked again on each call, since it may have been destroyed,
    // deactivated or retagged; only then is the whole scene searched.
    if (SceneObject* f = m_followed.get(); f && f->activeInHierarchy() && f->tag() == kPlayerTag)
        return f;
    m_followed.reset();
    for (const auto& o : scene().objects())
        if (o->activeInHierarchy() && o->tag() == kPlayerTag)
        {
            m_followed = Handle<SceneObject>(o.get());
            return o.get();
        }
    return nullptr;
}

void CameraRig::onEnable()
{
    // A view switched on starts at its place, not gliding in from where it was last.
    m_placed = false;
}

void CameraRig::lateUpdate()
{
    place(engine().time().deltaTime(), !m_placed);
}

void CameraRig::place(float dt, bool snap)
{
    SceneObject* truck = followed();
    if (!truck)
        return;
    const Transform& t = truck->transform();
    const glm::vec3 wanted = flatHeading(t, m_heading);
    if (snap || turnSpeed <= 0.0f)
        m_heading = wanted;
    else if (dt > 0.0f)
    {
        // The exponential makes easing independent of frame rate: at speed 3 and dt 1/60 the blend
        // is about 0.049, and two half steps cover as much as one whole step.
        const float blend = 1.0f - std::exp(-turnSpeed * dt);
        const glm::vec3 h = m_heading + (wanted - m_heading) * blend;
        // Nearly opposite headings can cancel out around a blend of 0.5, and a zero vector can't
        // be normalised.
        m_heading = glm::length(h) < 1e-4f ? wanted : glm::normalize(h);
    }
    const glm::vec3 base = t.position();
    const glm::vec3 goal = base + toWorld(m_heading, offset);
    if (snap || followSpeed <= 0.0f)
        m_position = goal;
    else if (dt > 0.0f)
        m_position += (goal - m_position) * (1.0f - std::exp(-followSpeed * dt));
    // Set only once an object was found, so a rig that starts without one still snaps when it
    // appears.
    m_placed = true;

    const glm::vec3 lookPoint = base + toWorld(m_heading, look);
    // The corrected eye is not written back to m_position, so an obstacle doesn't disturb the
    // easing.
    const glm::vec3 eye = avoidObstacles(*truck, base + glm::vec3(0.0f, 1.5f, 0.0f), m_position);
    Transform& moved = camera ? camera->transform() : transform();
    moved.setPosition(eye);
    // Within about 8 degrees of vertical, world up is almost parallel to the view and can't orient
    // it, so the heading serves as up.
    if (glm::length(lookPoint - eye) > 1e-3f)
        moved.lookAt(lookPoint, std::abs(glm::normalize(lookPoint - eye).y) > 0.99f ? m_heading : glm::vec3(0, 1, 0));
}

glm::vec3 CameraRig::avoidObstacles(SceneObject& truck, const glm::vec3& from, const glm::vec3& to) const
{
    const PhysicsWorld* world = truck.scene().findExtension<PhysicsWorld>();
    if (!world)
        return to;
    const RigidBody* body = truck.getComponent<RigidBody>();
    glm::vec3 eye = to;
    const glm::vec3 path = to - from;
    const float length = glm::length(path);
    RaycastHit hit;
    // The ray reaches past the goal by the clearance to catch walls just behind it: on a path of 8
    // with clearance 0.5, a hit at 8.2 puts the eye at 7.7.
    if (length > 1e-3f && world->raycast(from, path, length + clearance, hit, body))
        eye = from + path / length * std::max(0.0f, hit.distance - clearance);
    // Stay above the ground under the eye.
    if (world->raycast(eye + glm::vec3(0.0f, 200.0f, 0.0f), glm::vec3(0, -1, 0), 400.0f, hit, body) &&
        hit.object != &truck && eye.y < hit.point.y + clearance)
        eye.y = hit.point.y + clearance;
    return eye;
}

} // namespace gh
