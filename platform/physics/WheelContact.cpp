#include "platform/physics/WheelContact.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundOverlays.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace gh
{

namespace
{
static_assert(PhysicsSettings::kMaxWheelsPerBody <= PhysicsWorld::kMaxGroupRays,
              "a body's wheel rays go out as one group");

/// The surface under a hit: an overlay laid on static ground wins over the collider's own surface.
GroundSurface surfaceUnder(const RaycastHit& hit, const GroundOverlays* overlays)
{
    GroundSurface surface = hit.collider ? hit.collider->surface : GroundSurface::Asphalt;
    if (!hit.body && overlays)
        (void)overlays->surfaceAt(hit.point, surface);
    return surface;
}

} // namespace

int WheelContact::prepareWheels(RigidBody& own, std::span<WheelCollider* const> wheels, const PhysicsWorld& world,
                                float dt, Body& body,
                                std::span<WheelContact, PhysicsSettings::kMaxWheelsPerBody> contacts)
{
    const PhysicsSettings& settings = world.settings();
    body.dt = dt;
    body.invMass = 1.0f / own.mass;
    body.invInertia = own.inverseInertiaWorld();
    body.com = own.worldCenterOfMass();
    body.v0 = own.velocity();
    body.w0 = own.angularVelocity();
    // The velocities this step would end with from gravity and the forces already added, then the wheels'.
    body.v = body.v0 + ((own.useGravity ? world.gravity() : glm::vec3(0.0f)) + own.pendingForce() * body.invMass) * dt;
    body.w = body.w0 + body.invInertia * own.pendingTorque() * dt;
    body.minSlipSpeed = settings.minSlipSpeed;
    body.maxSpin = settings.maxWheelSpin;
    body.overlays = wheels.front()->scene().findExtension<GroundOverlays>();

    // The wheels' rays go out together: one broadphase query for the lot.
    constexpr int kMax = PhysicsSettings::kMaxWheelsPerBody;
    std::array<PhysicsWorld::Ray, kMax> rays;
    std::array<RaycastHit, kMax> hits;
    std::array<bool, kMax> found{};
    const int count = std::min(static_cast<int>(wheels.size()), kMax);
    for (int i = 0; i < count; ++i)
        rays[i] = contacts[i].aim(*wheels[i], dt);
    world.raycastGroup(std::span(rays.data(), count), &own, std::span(hits.data(), count),
                       std::span(found.data(), count));
    for (int i = 0; i < count; ++i)
        if (found[i])
            contacts[i].prepare(hits[i], body);
    return count;
}

int WheelContact::solveRounds(std::span<WheelContact> contacts, Body& body, int iterations)
{
    for (WheelContact& contact : contacts)
    {
        contact.readyRows(body);
        contact.warmStart(body);
    }
    // Brake, rolling and side rows of every wheel, solved together a few times (sequential impulses). A round
    // that moves no velocity by more than kSettled has settled the rows: later rounds would add nothing a
    // player could tell, so the solve ends there.
    constexpr float kSettled = 1e-4f; // m/s at the body and the tyres' rims, rad/s of the body's spin
    int rounds = 0;
    while (rounds < iterations)
    {
        ++rounds;
        const glm::vec3 v = body.v;
        const glm::vec3 w = body.w;
        float largest = 0.0f;
        for (WheelContact& contact : contacts)
            largest = std::max(largest, contact.solveRound(body));
        const glm::vec3 dv = glm::abs(body.v - v);
        const glm::vec3 dw = glm::abs(body.w - w);
        if (std::max({largest, dv.x, dv.y, dv.z, dw.x, dw.y, dw.z}) <= kSettled)
            break;
    }
    return rounds;
}

void WheelContact::storeWheels(std::span<WheelContact> contacts, RigidBody& own, const Body& body)
{
    for (WheelContact& contact : contacts)
        contact.store(own, body);
}

PhysicsWorld::Ray WheelContact::aim(WheelCollider& w, float dt)
{
    *this = WheelContact{};
    wheel = &w;
    inertia = std::max(1e-3f, 0.5f * w.mass * w.radius * w.radius);
    omega = w.m_angularVelocity + w.m_motorTorque / inertia * dt;
    brakeLimit = w.m_brakeTorque * dt;
    length = w.suspensionDistance;
    const Transform& t = w.object().transform();
    const glm::quat rotation = t.rotation();
    up = rotation * glm::vec3(0, 1, 0);
    steered = rotation * (glm::angleAxis(glm::radians(w.m_steerAngle), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1));
    return {t.transformPoint(w.center), -up, w.suspensionDistance + w.radius};
}

void WheelContact::prepare(const RaycastHit& hit, Body& body)
{
    WheelCollider& w = *wheel;
    const float dt = body.dt;
    glm::vec3 along = steered - hit.normal * glm::dot(steered, hit.normal);
    if (glm::dot(along, along) < 1e-8f)
        return; // the wheel points into the ground: no rolling direction
    grounded = true;
    point = hit.point;
    normal = hit.normal;
    forward = glm::normalize(along);
    right = glm::cross(normal, forward);
    groundBody = hit.body;
    groundObject = hit.object;
    groundVelocity = hit.body ? hit.body->pointVelocity(hit.point) : glm::vec3(0.0f);
    length = std::clamp(hit.distance - w.radius, 0.0f, w.suspensionDistance);
    surface = surfaceUnder(hit, body.overlays);
    const GroundSurfaceProperties& ground = groundSurfaceProperties(surface);

    const float compression = w.suspensionDistance - length;
    const glm::vec3 pointVelocity = body.v0 + glm::cross(body.w0, hit.point - body.com) - groundVelocity;
    const float compressionSpeed = -glm::dot(pointVelocity, up);
    load = std::max(0.0f, w.spring * compression + w.damper * compressionSpeed);
    forcePoint = hit.point + up * w.forceAppPointDistance;
    arm = forcePoint - body.com;
    body.push(arm, up * (load * dt));

    const glm::vec3 af = glm::cross(arm, forward);
    const glm::vec3 as = glm::cross(arm, right);
    bodyForwardMass = body.invMass + glm::dot(af, body.invInertia * af);
    forwardMass = bodyForwardMass + w.radius * w.radius / inertia;
    sideMass = body.invMass + glm::dot(as, body.invInertia * as);
    // Grip from the slip the tyre had: a sliding tyre grips less until it holds again.
    forwardLimit = w.forwardFriction.grip(w.m_hit.forwardSlip) * ground.grip * load * dt;
    sideLimit = w.sidewaysFriction.grip(w.m_hit.sidewaysSlip) * ground.grip * load * dt;

    // Rolling resistance: the tyre's own, the surface's, and soft ground's share that grows with speed.
    const float rolling = w.rollingResistance + ground.rollingResistance + ground.softness * std::abs(omega) * w.radius;
    const float resistance = rolling * load * w.radius * dt / inertia;
    omega -= std::copysign(std::min(std::abs(omega), resistance), omega);
    omegaStart = omega;
}

void WheelContact::readyRows(const Body& body)
{
    rows.armForward = glm::cross(arm, forward);
    rows.armSide = glm::cross(arm, right);
    rows.forwardLinear = forward * body.invMass;
    rows.forwardAngular = body.invInertia * rows.armForward;
    rows.sideLinear = right * body.invMass;
    rows.sideAngular = body.invInertia * rows.armSide;
    rows.groundForward = glm::dot(groundVelocity, forward);
    rows.groundSide = glm::dot(groundVelocity, right);
    // An airborne contact has no rows; its masses are zero.
    rows.forwardEffectiveMass = forwardMass > 0.0f ? 1.0f / forwardMass : 0.0f;
    rows.bodyForwardEffectiveMass = bodyForwardMass > 0.0f ? 1.0f / bodyForwardMass : 0.0f;
    rows.sideEffectiveMass = sideMass > 0.0f ? 1.0f / sideMass : 0.0f;
    rows.inverseInertia = 1.0f / inertia;
    rows.spinPerImpulse = wheel->radius * rows.inverseInertia;
    rows.inverseForwardLimit = forwardLimit > 0.0f ? 1.0f / forwardLimit : 0.0f;
    rows.inverseSideLimit = sideLimit > 0.0f ? 1.0f / sideLimit : 0.0f;
}

void WheelContact::warmStart(Body& body)
{
    // The tyre forces change little from step to step: starting from the last ones, a few rounds settle them.
    if (!grounded)
        return;
    forwardImpulse = std::clamp(wheel->m_forwardImpulse, -forwardLimit, forwardLimit);
    sideImpulse = std::clamp(wheel->m_sideImpulse, -sideLimit, sideLimit);
    pushForward(body, forwardImpulse);
    pushSide(body, sideImpulse);
    omega -= forwardImpulse * rows.spinPerImpulse;
}

// The rows are inlined into the rounds' loop, so the body's velocities stay in registers through a round.
[[gnu::always_inline]] inline void WheelContact::pushRows(Body& body, float forwardPart, float sidePart) const
{
    body.v += rows.forwardLinear * forwardPart + rows.sideLinear * sidePart;
    body.w += rows.forwardAngular * forwardPart + rows.sideAngular * sidePart;
}

[[gnu::always_inline]] inline void WheelContact::pushForward(Body& body, float impulse) const
{
    body.v += rows.forwardLinear * impulse;
    body.w += rows.forwardAngular * impulse;
}

[[gnu::always_inline]] inline void WheelContact::pushSide(Body& body, float impulse) const
{
    body.v += rows.sideLinear * impulse;
    body.w += rows.sideAngular * impulse;
}

// (v + w × arm − ground) · forward, with (w × arm) · forward = w · (arm × forward).
[[gnu::always_inline]] inline float WheelContact::slideForward(const Body& body) const
{
    return glm::dot(body.v, forward) + glm::dot(body.w, rows.armForward) - rows.groundForward;
}

[[gnu::always_inline]] inline float WheelContact::slideSide(const Body& body) const
{
    return glm::dot(body.v, right) + glm::dot(body.w, rows.armSide) - rows.groundSide;
}

[[gnu::always_inline]] inline float WheelContact::solveRound(Body& body)
{
    const float omegaBefore = omega;
    if (!grounded)
    {
        solveAirborne();
    }
    else
    {
        // The slide before the forward row: the rolling row reads the same one when the brake does not hold.
        const float slide = slideForward(body);
        const bool held = brakeLimit > 0.0f && solveHeld(body, slide);
        if (!held)
            solveRolling(body, slide);
        solveSide(body);
        limitToEllipse(body, held);
    }
    return std::abs(omega - omegaBefore) * wheel->radius;
}

[[gnu::always_inline]] inline void WheelContact::solveAirborne()
{
    if (brakeLimit > 0.0f)
    {
        const float total = std::clamp(brakeImpulse - omega * inertia, -brakeLimit, brakeLimit);
        omega += (total - brakeImpulse) * rows.inverseInertia;
        brakeImpulse = total;
    }
}

[[gnu::always_inline]] inline bool WheelContact::solveHeld(Body& body, float slide)
{
    // Can the brake hold the wheel still? Then the tyre works against the body alone (solving it against the
    // light wheel would pass only a sliver of the grip to the body per round).
    const float total = std::clamp(forwardImpulse - slide * rows.bodyForwardEffectiveMass, -forwardLimit, forwardLimit);
    // Angular momentum of the wheel over the step: I·(0 − ω₀) = −r·Λ + B.
    const float brake = wheel->radius * total - inertia * omegaStart;
    if (std::abs(brake) <= brakeLimit)
    {
        pushForward(body, total - forwardImpulse);
        forwardImpulse = total;
        brakeImpulse = brake;
        omega = 0.0f;
        return true;
    }
    const float b = std::clamp(brakeImpulse - omega * inertia, -brakeLimit, brakeLimit);
    omega += (b - brakeImpulse) * rows.inverseInertia;
    brakeImpulse = b;
    return false;
}

[[gnu::always_inline]] inline void WheelContact::solveRolling(Body& body, float slide)
{
    const float total = std::clamp(forwardImpulse - (slide - omega * wheel->radius) * rows.forwardEffectiveMass,
                                   -forwardLimit, forwardLimit);
    const float delta = total - forwardImpulse;
    forwardImpulse = total;
    pushForward(body, delta);
    omega -= delta * rows.spinPerImpulse;
}

[[gnu::always_inline]] inline void WheelContact::solveSide(Body& body)
{
    const float total = std::clamp(sideImpulse - slideSide(body) * rows.sideEffectiveMass, -sideLimit, sideLimit);
    const float delta = total - sideImpulse;
    sideImpulse = total;
    pushSide(body, delta);
}

[[gnu::always_inline]] inline void WheelContact::limitToEllipse(Body& body, bool held)
{
    // Both directions share one grip: keep the pair inside the friction ellipse.
    if (!(forwardLimit > 0.0f && sideLimit > 0.0f))
        return;
    const float f = forwardImpulse * rows.inverseForwardLimit;
    const float s = sideImpulse * rows.inverseSideLimit;
    const float q = f * f + s * s;
    if (!(q > 1.0f))
        return;
    const float scale = 1.0f / std::sqrt(q);
    const float df = forwardImpulse * (scale - 1.0f);
    const float ds = sideImpulse * (scale - 1.0f);
    forwardImpulse += df;
    sideImpulse += ds;
    pushRows(body, df, ds);
    if (held)
        brakeImpulse += df * wheel->radius;
    else
        omega -= df * rows.spinPerImpulse;
}

void WheelContact::store(RigidBody& own, const Body& body)
{
    WheelCollider& w = *wheel;
    const float dt = body.dt;
    omega = std::clamp(omega, -body.maxSpin, body.maxSpin);
    w.m_angularVelocity = omega;
    w.m_spinDegrees = std::fmod(w.m_spinDegrees + glm::degrees(omega * dt), 360.0f);
    w.m_length = length;
    w.m_lengthSet = true;
    w.m_grounded = grounded;
    w.m_forwardImpulse = forwardImpulse;
    w.m_sideImpulse = sideImpulse;
    if (!grounded)
    {
        w.m_hit = WheelHit{};
        return;
    }
    const glm::vec3 impulse = up * (load * dt) + forward * forwardImpulse + right * sideImpulse;
    own.addForceAtPosition(impulse / dt, forcePoint);
    if (groundBody && !groundBody->isKinematic && groundBody != &own)
        groundBody->addForceAtPosition(-impulse / dt, point);

    const glm::vec3 slide = body.v + glm::cross(body.w, arm) - groundVelocity;
    const float along = glm::dot(slide, forward);
    const float reference = std::max(std::abs(along), body.minSlipSpeed);
    WheelHit& hit = w.m_hit;
    hit.point = point;
    hit.normal = normal;
    hit.forwardDir = forward;
    hit.sidewaysDir = right;
    hit.force = load;
    hit.forwardSlip = (omega * w.radius - along) / reference;
    hit.sidewaysSlip = glm::dot(slide, right) / reference;
    // A new handle costs a reference count; the ground under a wheel seldom changes from step to step.
    if (hit.object.get() != groundObject)
        hit.object = Handle<SceneObject>(groundObject);
    hit.surface = surface;
}

} // namespace gh
