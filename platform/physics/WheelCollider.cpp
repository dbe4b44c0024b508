/*
 * Checks a wheel's settings, attaches it to a rigid body, gives its pose and runs the tyre solve
 * for the wheels of one body. Enabling joins the wheel to the nearest running body above it. Each
 * simulate() call then goes through WheelContact, which writes spin, suspension length, ground hit
 * and tyre impulses back into the wheels. The pose is read from that state, and disabling clears
 * the contact part of it.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelContact.h"
#include "platform/physics/internal/RigidBodyAccess.h"
#include "platform/reflect/TypeBuilder.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace gh
{

void WheelCollider::describe(TypeBuilder<WheelCollider>& t)
{
    t.field("radius", &WheelCollider::radius)
        .field("mass", &WheelCollider::mass)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("spring", &WheelCollider::spring)
        .field("damper", &WheelCollider::damper)
        .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .field("rollingResistance", &WheelCollider::rollingResistance)
        .field("center", &WheelCollider::center)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .property("steerAngle", &WheelCollider::steerAngle)
        .property("motorTorque", &WheelCollider::motorTorque)
        .property("brakeTorque", &WheelCollider::brakeTorque)
        .property("rpm", &WheelCollider::rpm)
        .property("isGrounded", &WheelCollider::isGrounded)
        .check(
            [](WheelCollider& w, LoadContext& ctx)
            {
                if (const char* problem = w.settingsProblem())
                    ctx.fail(problem);
            });
}

namespace
{
const char* curveProblem(const WheelFrictionCurve& c)
{
    for (float v : {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness})
        if (!std::isfinite(v) || v < 0.0f)
            return "friction curve values must be finite and not negative";
    if (!(c.extremumSlip > 0.0f) || c.asymptoteSlip < c.extremumSlip)
        return "a friction curve needs 0 < extremumSlip <= asymptoteSlip";
    return nullptr;
}
} // namespace

const char* WheelCollider::settingsProblem() const
{
    // Finiteness is tested first because NaN would slip through the `<` tests below: comparisons
    // with it are false.
    for (float v : {radius, mass, suspensionDistance, spring, damper, forceAppPointDistance, rollingResistance,
                    center.x, center.y, center.z})
        if (!std::isfinite(v))
            return "wheel settings must be finite numbers";
    if (!(radius > 0.0f) || !(mass > 0.0f))
        return "radius and mass must be above 0";
    // forceAppPointDistance and center are left out here: they may be negative.
    if (suspensionDistance < 0.0f || spring < 0.0f || damper < 0.0f || rollingResistance < 0.0f)
        return "suspensionDistance, spring, damper and rollingResistance must not be negative";
    if (const char* problem = curveProblem(forwardFriction))
        return problem;
    return curveProblem(sidewaysFriction);
}

float WheelCollider::rpm() const
{
    // One turn per second, 2π rad/s, gives 60.
    return m_angularVelocity * 60.0f / (2.0f * glm::pi<float>());
}

glm::vec3 WheelCollider::mountPoint() const
{
    return object().transform().transformPoint(center);
}

WheelCollider::PoseState WheelCollider::poseState() const
{
    // Until a step has stored a length, m_length is 0, which would show the wheel fully
    // compressed; the fully extended length stands in.
    return {m_lengthSet ? m_length : suspensionDistance, m_steerAngle, m_spinDegrees};
}

void WheelCollider::worldPose(const PoseState& state, glm::vec3& position, glm::quat& rotation) const
{
    const Transform& t = object().transform();
    const glm::quat base = t.rotation();
    position = mountPoint() - (base * glm::vec3(0, 1, 0)) * state.length;
    // Applied right to left: spin about the axle, then steer, then the object's rotation. With
    // spin and steer swapped, the rolling wheel would tilt its own steering axis.
    rotation = base * glm::angleAxis(glm::radians(state.steerDegrees), glm::vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(state.spinDegrees), glm::vec3(1, 0, 0));
}

void WheelCollider::onEnable()
{
    // Scene files are checked as they load; a wheel made or tuned in code is checked here.
    GH_ASSERT(settingsProblem() == nullptr, settingsProblem());
    if (RigidBody* body = RigidBody::nearestAbove(object()))
        RigidBodyAccess::attachWheel(*body, *this);
}

void WheelCollider::onDisable()
{
    // The wheel has no body if none was running above it when it was enabled.
    if (m_body)
        RigidBodyAccess::detachWheel(*m_body, *this);
    m_body = nullptr;
    m_grounded = false;
    m_hit = WheelHit{};
    // The next solve starts from these impulses, so old ones would push the body after the wheel
    // is enabled again. Spin and suspension length are kept.
    m_forwardImpulse = m_sideImpulse = 0.0f;
}

void WheelCollider::simulate(RigidBody& body, const std::vector<WheelCollider*>& wheels, const PhysicsWorld& world,
                             float dt)
{
    // Scratch space on the stack; the other overload leaves the solved contacts with its caller.
    std::array<WheelContact, PhysicsSettings::kMaxWheelsPerBody> contacts;
    simulate(body, wheels, world, dt, contacts);
}

void WheelCollider::simulate(RigidBody& body, const std::vector<WheelCollider*>& wheels, const PhysicsWorld& world,
                             float dt, std::span<WheelContact, PhysicsSettings::kMaxWheelsPerBody> contacts)
{
    // The solve divides by the mass and by dt, and reads the first wheel to find the scene.
    if (dt <= 0.0f || !(body.mass > 0.0f) || wheels.empty())
        return;
    WheelContact::Body state;
    // Takes at most kMaxWheelsPerBody wheels, so count can be below wheels.size(); entries past it
    // are not written.
    const int count = WheelContact::prepareWheels(body, wheels, world, dt, state, contacts);
    const std::span<WheelContact> made(contacts.data(), count);
    // The rounds change velocities only in `state`. The body itself gets the result from
    // storeWheels, as forces for the coming step.
    WheelContact::solveRounds(made, state, world.settings().wheelIterations);
    WheelContact::storeWheels(made, body, state);
}

} // namespace gh
