#include "platform/physics/WheelCollider.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundOverlays.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/constants.hpp>

namespace gh
{

namespace
{
constexpr int kMaxWheelsPerBody = 16;
static_assert(kMaxWheelsPerBody <= PhysicsWorld::kMaxGroupRays, "a body's wheel rays go out as one group");
constexpr int kIterations = 8;
constexpr float kMinSlipSpeed = 1.0f; ///< m/s; below it slips are measured against this speed
constexpr float kMaxSpin = 300.0f;    ///< rad/s (about 2900 rpm): a spinning tyre goes no faster

RigidBody* bodyAbove(SceneObject& object)
{
    for (SceneObject* o = &object; o; o = o->parent())
        if (RigidBody* body = o->getComponent<RigidBody>(); body && body->isActiveAndEnabled())
            return body;
    return nullptr;
}

/// The surface under a hit: an overlay laid on static ground wins over the collider's own surface.
GroundSurface surfaceUnder(const RaycastHit& hit, const GroundOverlays* overlays)
{
    GroundSurface surface = hit.collider ? hit.collider->surface : GroundSurface::Asphalt;
    if (!hit.body && overlays)
        (void)overlays->surfaceAt(hit.point, surface);
    return surface;
}

/// Bitwise equality: a round of the solve that changes no bit of its state is a fixed point.
bool same(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool same(const glm::vec3& a, const glm::vec3& b)
{
    return same(a.x, b.x) && same(a.y, b.y) && same(a.z, b.z);
}
} // namespace

/// The body's velocities while its wheels are solved, and what the solve reads of the body.
struct WheelCollider::BodyState
{
    float dt = 0.0f;
    float invMass = 0.0f;
    glm::mat3 invInertia{0.0f};
    glm::vec3 com{0.0f}; ///< centre of mass, world
    glm::vec3 v0{0.0f};  ///< velocities at the start of the step
    glm::vec3 w0{0.0f};
    glm::vec3 v{0.0f}; ///< velocities the step would end with, wheels included so far
    glm::vec3 w{0.0f};
    const GroundOverlays* overlays = nullptr;

    /// Adds an impulse (N·s) at offset `r` from the centre of mass to the velocities being solved.
    void push(const glm::vec3& r, const glm::vec3& impulse)
    {
        v += impulse * invMass;
        w += invInertia * glm::cross(r, impulse);
    }
};

/// One wheel's contact while the body's wheels are solved together.
struct WheelCollider::Contact
{
    WheelCollider* wheel = nullptr;
    bool grounded = false;
    glm::vec3 up{0.0f};      ///< the wheel object's up axis, world
    glm::vec3 steered{0.0f}; ///< the wheel's heading with its steer, world
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    glm::vec3 forward{0.0f};
    glm::vec3 right{0.0f};
    glm::vec3 arm{0.0f}; ///< force point minus centre of mass
    glm::vec3 forcePoint{0.0f};
    glm::vec3 groundVelocity{0.0f};
    RigidBody* groundBody = nullptr;
    SceneObject* groundObject = nullptr;
    float load = 0.0f;            ///< N
    float inertia = 1.0f;         ///< kg·m²
    float omega = 0.0f;           ///< rad/s
    float forwardMass = 0.0f;     ///< 1 / effective mass of the rolling row (body and wheel)
    float bodyForwardMass = 0.0f; ///< the same for the body alone (wheel held by its brake)
    float omegaStart = 0.0f;      ///< spin after the motor's push, before the rows
    float sideMass = 0.0f;
    float forwardLimit = 0.0f; ///< N·s
    float sideLimit = 0.0f;
    float brakeLimit = 0.0f; ///< N·m·s
    float forwardImpulse = 0.0f;
    float sideImpulse = 0.0f;
    float brakeImpulse = 0.0f;
    float length = 0.0f;
    GroundSurface surface = GroundSurface::Asphalt;

    /// Starts the contact of `wheel` for a step of `dt` seconds; returns the wheel's suspension ray.
    PhysicsWorld::Ray aim(WheelCollider& wheel, float dt);
    /// The ray hit the ground at `hit`: adds the suspension's impulse to `body` and readies the rows.
    void prepare(const RaycastHit& hit, BodyState& body);
    /// One round of the brake, rolling and side rows; false when it changed no bit of the state.
    bool solveRound(BodyState& body);
    void solveAirborne();
    /// Holds the wheel with its brake if it can; true when held.
    bool solveHeld(BodyState& body, const glm::vec3& slide);
    void solveRolling(BodyState& body, const glm::vec3& slide);
    void solveSide(BodyState& body);
    /// Keeps the forward and side impulses inside the friction ellipse.
    void limitToEllipse(BodyState& body, bool held);
    /// Writes the wheel's spin, suspension and ground hit, and adds its forces to the bodies.
    void finish(RigidBody& own, const BodyState& body);
};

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
    for (float v : {radius, mass, suspensionDistance, spring, damper, forceAppPointDistance, rollingResistance,
                    center.x, center.y, center.z})
        if (!std::isfinite(v))
            return "wheel settings must be finite numbers";
    if (!(radius > 0.0f) || !(mass > 0.0f))
        return "radius and mass must be above 0";
    if (suspensionDistance < 0.0f || spring < 0.0f || damper < 0.0f || rollingResistance < 0.0f)
        return "suspensionDistance, spring, damper and rollingResistance must not be negative";
    if (const char* problem = curveProblem(forwardFriction))
        return problem;
    return curveProblem(sidewaysFriction);
}

float WheelCollider::rpm() const
{
    return m_angularVelocity * 60.0f / (2.0f * glm::pi<float>());
}

glm::vec3 WheelCollider::mountPoint() const
{
    return object().transform().transformPoint(center);
}

void WheelCollider::worldPose(glm::vec3& position, glm::quat& rotation) const
{
    const Transform& t = object().transform();
    const glm::quat base = t.rotation();
    const float length = m_lengthSet ? m_length : suspensionDistance;
    position = mountPoint() - (base * glm::vec3(0, 1, 0)) * length;
    rotation = base * glm::angleAxis(glm::radians(m_steerAngle), glm::vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(m_spinDegrees), glm::vec3(1, 0, 0));
}

void WheelCollider::onEnable()
{
    // Scene files are checked as they load; a wheel made or tuned in code is checked here.
    GH_ASSERT(settingsProblem() == nullptr, settingsProblem());
    if (RigidBody* body = bodyAbove(object()))
        body->attachWheel(*this);
}

void WheelCollider::onDisable()
{
    if (m_body)
        m_body->detachWheel(*this);
    m_body = nullptr;
    m_grounded = false;
    m_hit = WheelHit{};
}

void WheelCollider::simulate(RigidBody& body, const std::vector<WheelCollider*>& wheels, const PhysicsWorld& world,
                             float dt)
{
    if (dt <= 0.0f || !(body.mass > 0.0f) || wheels.empty())
        return;
    BodyState state;
    state.dt = dt;
    state.invMass = 1.0f / body.mass;
    state.invInertia = body.inverseInertiaWorld();
    state.com = body.worldCenterOfMass();
    state.v0 = body.velocity();
    state.w0 = body.angularVelocity();
    // The velocities this step would end with from gravity and the forces already added, then the wheels'.
    state.v =
        state.v0 + ((body.useGravity ? world.gravity() : glm::vec3(0.0f)) + body.pendingForce() * state.invMass) * dt;
    state.w = state.w0 + state.invInertia * body.pendingTorque() * dt;
    state.overlays = wheels.front()->scene().findExtension<GroundOverlays>();

    // The wheels' rays go out together: one broadphase query for the lot.
    std::array<Contact, kMaxWheelsPerBody> contacts;
    std::array<PhysicsWorld::Ray, kMaxWheelsPerBody> rays;
    std::array<RaycastHit, kMaxWheelsPerBody> hits;
    std::array<bool, kMaxWheelsPerBody> found{};
    const int count = std::min(static_cast<int>(wheels.size()), kMaxWheelsPerBody);
    for (int i = 0; i < count; ++i)
        rays[i] = contacts[i].aim(*wheels[i], dt);
    world.raycastGroup(std::span(rays.data(), count), &body, std::span(hits.data(), count),
                       std::span(found.data(), count));
    for (int i = 0; i < count; ++i)
        if (found[i])
            contacts[i].prepare(hits[i], state);

    // Brake, rolling and side rows of every wheel, solved together a few times (sequential impulses). A round
    // that changes nothing would repeat itself in every later round, so the solve ends there.
    for (int iteration = 0; iteration < kIterations; ++iteration)
    {
        const glm::vec3 v = state.v;
        const glm::vec3 w = state.w;
        bool changed = false;
        for (int i = 0; i < count; ++i)
            changed |= contacts[i].solveRound(state);
        if (!changed && same(v, state.v) && same(w, state.w))
            break;
    }

    for (int i = 0; i < count; ++i)
        contacts[i].finish(body, state);
}

PhysicsWorld::Ray WheelCollider::Contact::aim(WheelCollider& w, float dt)
{
    *this = Contact{};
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

void WheelCollider::Contact::prepare(const RaycastHit& hit, BodyState& body)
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

// The rows are inlined into the rounds' loop, so the body's velocities stay in registers through a round.
[[gnu::always_inline]] inline bool WheelCollider::Contact::solveRound(BodyState& body)
{
    const float forwardBefore = forwardImpulse;
    const float sideBefore = sideImpulse;
    const float brakeBefore = brakeImpulse;
    const float omegaBefore = omega;
    if (!grounded)
    {
        solveAirborne();
    }
    else
    {
        // The slide before the forward row: the rolling row reads the same one when the brake does not hold.
        const glm::vec3 slide = body.v + glm::cross(body.w, arm) - groundVelocity;
        const bool held = brakeLimit > 0.0f && solveHeld(body, slide);
        if (!held)
            solveRolling(body, slide);
        solveSide(body);
        limitToEllipse(body, held);
    }
    return !same(forwardBefore, forwardImpulse) || !same(sideBefore, sideImpulse) || !same(brakeBefore, brakeImpulse) ||
           !same(omegaBefore, omega);
}

[[gnu::always_inline]] inline void WheelCollider::Contact::solveAirborne()
{
    if (brakeLimit > 0.0f)
    {
        const float total = std::clamp(brakeImpulse - omega * inertia, -brakeLimit, brakeLimit);
        omega += (total - brakeImpulse) / inertia;
        brakeImpulse = total;
    }
}

[[gnu::always_inline]] inline bool WheelCollider::Contact::solveHeld(BodyState& body, const glm::vec3& slide)
{
    // Can the brake hold the wheel still? Then the tyre works against the body alone (solving it against the
    // light wheel would pass only a sliver of the grip to the body per round).
    const float total =
        std::clamp(forwardImpulse - glm::dot(slide, forward) / bodyForwardMass, -forwardLimit, forwardLimit);
    // Angular momentum of the wheel over the step: I·(0 − ω₀) = −r·Λ + B.
    const float brake = wheel->radius * total - inertia * omegaStart;
    if (std::abs(brake) <= brakeLimit)
    {
        body.push(arm, forward * (total - forwardImpulse));
        forwardImpulse = total;
        brakeImpulse = brake;
        omega = 0.0f;
        return true;
    }
    const float b = std::clamp(brakeImpulse - omega * inertia, -brakeLimit, brakeLimit);
    omega += (b - brakeImpulse) / inertia;
    brakeImpulse = b;
    return false;
}

[[gnu::always_inline]] inline void WheelCollider::Contact::solveRolling(BodyState& body, const glm::vec3& slide)
{
    const float radius = wheel->radius;
    const float total = std::clamp(forwardImpulse - (glm::dot(slide, forward) - omega * radius) / forwardMass,
                                   -forwardLimit, forwardLimit);
    const float delta = total - forwardImpulse;
    forwardImpulse = total;
    body.push(arm, forward * delta);
    omega -= delta * radius / inertia;
}

[[gnu::always_inline]] inline void WheelCollider::Contact::solveSide(BodyState& body)
{
    const glm::vec3 slide = body.v + glm::cross(body.w, arm) - groundVelocity;
    const float total = std::clamp(sideImpulse - glm::dot(slide, right) / sideMass, -sideLimit, sideLimit);
    const float delta = total - sideImpulse;
    sideImpulse = total;
    body.push(arm, right * delta);
}

[[gnu::always_inline]] inline void WheelCollider::Contact::limitToEllipse(BodyState& body, bool held)
{
    // Both directions share one grip: keep the pair inside the friction ellipse.
    if (!(forwardLimit > 0.0f && sideLimit > 0.0f))
        return;
    const float f = forwardImpulse / forwardLimit;
    const float s = sideImpulse / sideLimit;
    const float q = f * f + s * s;
    if (!(q > 1.0f))
        return;
    const float scale = 1.0f / std::sqrt(q);
    const float df = forwardImpulse * (scale - 1.0f);
    const float ds = sideImpulse * (scale - 1.0f);
    forwardImpulse += df;
    sideImpulse += ds;
    body.push(arm, forward * df + right * ds);
    if (held)
        brakeImpulse += df * wheel->radius;
    else
        omega -= df * wheel->radius / inertia;
}

void WheelCollider::Contact::finish(RigidBody& own, const BodyState& body)
{
    WheelCollider& w = *wheel;
    const float dt = body.dt;
    omega = std::clamp(omega, -kMaxSpin, kMaxSpin);
    w.m_angularVelocity = omega;
    w.m_spinDegrees = std::fmod(w.m_spinDegrees + glm::degrees(omega * dt), 360.0f);
    w.m_length = length;
    w.m_lengthSet = true;
    w.m_grounded = grounded;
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
    const float reference = std::max(std::abs(along), kMinSlipSpeed);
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
