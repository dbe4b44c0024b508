#include "platform/physics/WheelCollider.h"

#include "platform/core/Assert.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/GroundOverlays.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace gh
{

namespace
{
constexpr int kMaxWheelsPerBody = 16;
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
GroundSurface surfaceUnder(const RaycastHit& hit, const Scene& scene)
{
    GroundSurface surface = hit.collider ? hit.collider->surface : GroundSurface::Asphalt;
    if (!hit.body)
        if (const GroundOverlays* overlays = scene.findExtension<GroundOverlays>())
            (void)overlays->surfaceAt(hit.point, surface);
    return surface;
}

/// Adds an impulse (N·s) at offset `r` from the centre of mass to the velocities being solved.
void push(glm::vec3& v, glm::vec3& w, float invMass, const glm::mat3& invInertia, const glm::vec3& r,
          const glm::vec3& impulse)
{
    v += impulse * invMass;
    w += invInertia * glm::cross(r, impulse);
}
} // namespace

/// One wheel's contact while the body's wheels are solved together.
struct WheelCollider::Contact
{
    WheelCollider* wheel = nullptr;
    bool grounded = false;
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
    if (dt <= 0.0f || !(body.mass > 0.0f))
        return;
    const float invMass = 1.0f / body.mass;
    const glm::mat3 invInertia = body.inverseInertiaWorld();
    const glm::vec3 com = body.worldCenterOfMass();
    const glm::vec3 v0 = body.velocity();
    const glm::vec3 w0 = body.angularVelocity();
    // The velocities this step would end with from gravity and the forces already added, then the wheels'.
    glm::vec3 v = v0 + ((body.useGravity ? world.gravity() : glm::vec3(0.0f)) + body.pendingForce() * invMass) * dt;
    glm::vec3 w = w0 + invInertia * body.pendingTorque() * dt;

    std::array<Contact, kMaxWheelsPerBody> contacts;
    const int count = std::min(static_cast<int>(wheels.size()), kMaxWheelsPerBody);
    for (int i = 0; i < count; ++i)
    {
        WheelCollider& wheel = *wheels[i];
        Contact& c = contacts[i];
        c = Contact{};
        c.wheel = &wheel;
        c.inertia = std::max(1e-3f, 0.5f * wheel.mass * wheel.radius * wheel.radius);
        c.omega = wheel.m_angularVelocity + wheel.m_motorTorque / c.inertia * dt;
        c.brakeLimit = wheel.m_brakeTorque * dt;
        c.length = wheel.suspensionDistance;

        const Transform& t = wheel.object().transform();
        const glm::quat rotation = t.rotation();
        const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
        RaycastHit hit;
        if (!world.raycast(wheel.mountPoint(), -up, wheel.suspensionDistance + wheel.radius, hit, &body))
            continue;
        const glm::vec3 steered =
            rotation * (glm::angleAxis(glm::radians(wheel.m_steerAngle), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, 1));
        glm::vec3 forward = steered - hit.normal * glm::dot(steered, hit.normal);
        if (glm::dot(forward, forward) < 1e-8f)
            continue; // the wheel points into the ground: no rolling direction
        c.grounded = true;
        c.point = hit.point;
        c.normal = hit.normal;
        c.forward = glm::normalize(forward);
        c.right = glm::cross(c.normal, c.forward);
        c.groundBody = hit.body;
        c.groundObject = hit.object;
        c.groundVelocity = hit.body ? hit.body->pointVelocity(hit.point) : glm::vec3(0.0f);
        c.length = std::clamp(hit.distance - wheel.radius, 0.0f, wheel.suspensionDistance);
        c.surface = surfaceUnder(hit, wheel.scene());
        const GroundSurfaceProperties& ground = groundSurfaceProperties(c.surface);

        const float compression = wheel.suspensionDistance - c.length;
        const glm::vec3 pointVelocity = v0 + glm::cross(w0, hit.point - com) - c.groundVelocity;
        const float compressionSpeed = -glm::dot(pointVelocity, up);
        c.load = std::max(0.0f, wheel.spring * compression + wheel.damper * compressionSpeed);
        c.forcePoint = hit.point + up * wheel.forceAppPointDistance;
        c.arm = c.forcePoint - com;
        push(v, w, invMass, invInertia, c.arm, up * (c.load * dt));

        const glm::vec3 af = glm::cross(c.arm, c.forward);
        const glm::vec3 as = glm::cross(c.arm, c.right);
        c.bodyForwardMass = invMass + glm::dot(af, invInertia * af);
        c.forwardMass = c.bodyForwardMass + wheel.radius * wheel.radius / c.inertia;
        c.sideMass = invMass + glm::dot(as, invInertia * as);
        // Grip from the slip the tyre had: a sliding tyre grips less until it holds again.
        c.forwardLimit = wheel.forwardFriction.grip(wheel.m_hit.forwardSlip) * ground.grip * c.load * dt;
        c.sideLimit = wheel.sidewaysFriction.grip(wheel.m_hit.sidewaysSlip) * ground.grip * c.load * dt;

        // Rolling resistance: the tyre's own, the surface's, and soft ground's share that grows with speed.
        const float rolling =
            wheel.rollingResistance + ground.rollingResistance + ground.softness * std::abs(c.omega) * wheel.radius;
        const float resistance = rolling * c.load * wheel.radius * dt / c.inertia;
        c.omega -= std::copysign(std::min(std::abs(c.omega), resistance), c.omega);
        c.omegaStart = c.omega;
    }

    // Brake, rolling and side rows of every wheel, solved together a few times (sequential impulses).
    for (int iteration = 0; iteration < kIterations; ++iteration)
    {
        for (int i = 0; i < count; ++i)
        {
            Contact& c = contacts[i];
            const float radius = c.wheel->radius;
            if (!c.grounded)
            {
                if (c.brakeLimit > 0.0f)
                {
                    const float total = std::clamp(c.brakeImpulse - c.omega * c.inertia, -c.brakeLimit, c.brakeLimit);
                    c.omega += (total - c.brakeImpulse) / c.inertia;
                    c.brakeImpulse = total;
                }
                continue;
            }
            glm::vec3 slide = v + glm::cross(w, c.arm) - c.groundVelocity;
            bool held = false;
            if (c.brakeLimit > 0.0f)
            {
                // Can the brake hold the wheel still? Then the tyre works against the body alone (solving it
                // against the light wheel would pass only a sliver of the grip to the body per round).
                const float total = std::clamp(c.forwardImpulse - glm::dot(slide, c.forward) / c.bodyForwardMass,
                                               -c.forwardLimit, c.forwardLimit);
                // Angular momentum of the wheel over the step: I·(0 − ω₀) = −r·Λ + B.
                const float brake = radius * total - c.inertia * c.omegaStart;
                if (std::abs(brake) <= c.brakeLimit)
                {
                    push(v, w, invMass, invInertia, c.arm, c.forward * (total - c.forwardImpulse));
                    c.forwardImpulse = total;
                    c.brakeImpulse = brake;
                    c.omega = 0.0f;
                    held = true;
                }
                else
                {
                    const float b = std::clamp(c.brakeImpulse - c.omega * c.inertia, -c.brakeLimit, c.brakeLimit);
                    c.omega += (b - c.brakeImpulse) / c.inertia;
                    c.brakeImpulse = b;
                }
            }
            if (!held)
            {
                slide = v + glm::cross(w, c.arm) - c.groundVelocity;
                const float total =
                    std::clamp(c.forwardImpulse - (glm::dot(slide, c.forward) - c.omega * radius) / c.forwardMass,
                               -c.forwardLimit, c.forwardLimit);
                const float delta = total - c.forwardImpulse;
                c.forwardImpulse = total;
                push(v, w, invMass, invInertia, c.arm, c.forward * delta);
                c.omega -= delta * radius / c.inertia;
            }

            slide = v + glm::cross(w, c.arm) - c.groundVelocity;
            const float sideTotal =
                std::clamp(c.sideImpulse - glm::dot(slide, c.right) / c.sideMass, -c.sideLimit, c.sideLimit);
            const float sideDelta = sideTotal - c.sideImpulse;
            c.sideImpulse = sideTotal;
            push(v, w, invMass, invInertia, c.arm, c.right * sideDelta);

            // Both directions share one grip: keep the pair inside the friction ellipse.
            if (c.forwardLimit > 0.0f && c.sideLimit > 0.0f)
            {
                const float f = c.forwardImpulse / c.forwardLimit;
                const float s = c.sideImpulse / c.sideLimit;
                const float q = f * f + s * s;
                if (q > 1.0f)
                {
                    const float scale = 1.0f / std::sqrt(q);
                    const float df = c.forwardImpulse * (scale - 1.0f);
                    const float ds = c.sideImpulse * (scale - 1.0f);
                    c.forwardImpulse += df;
                    c.sideImpulse += ds;
                    push(v, w, invMass, invInertia, c.arm, c.forward * df + c.right * ds);
                    if (held)
                        c.brakeImpulse += df * radius;
                    else
                        c.omega -= df * radius / c.inertia;
                }
            }
        }
    }

    for (int i = 0; i < count; ++i)
    {
        Contact& c = contacts[i];
        WheelCollider& wheel = *c.wheel;
        c.omega = std::clamp(c.omega, -kMaxSpin, kMaxSpin);
        wheel.m_angularVelocity = c.omega;
        wheel.m_spinDegrees = std::fmod(wheel.m_spinDegrees + glm::degrees(c.omega * dt), 360.0f);
        wheel.m_length = c.length;
        wheel.m_lengthSet = true;
        wheel.m_grounded = c.grounded;
        if (!c.grounded)
        {
            wheel.m_hit = WheelHit{};
            continue;
        }
        const glm::vec3 up = wheel.object().transform().rotation() * glm::vec3(0, 1, 0);
        const glm::vec3 impulse = up * (c.load * dt) + c.forward * c.forwardImpulse + c.right * c.sideImpulse;
        body.addForceAtPosition(impulse / dt, c.forcePoint);
        if (c.groundBody && !c.groundBody->isKinematic && c.groundBody != &body)
            c.groundBody->addForceAtPosition(-impulse / dt, c.point);

        const glm::vec3 slide = v + glm::cross(w, c.arm) - c.groundVelocity;
        const float along = glm::dot(slide, c.forward);
        const float reference = std::max(std::abs(along), kMinSlipSpeed);
        WheelHit& hit = wheel.m_hit;
        hit.point = c.point;
        hit.normal = c.normal;
        hit.forwardDir = c.forward;
        hit.sidewaysDir = c.right;
        hit.force = c.load;
        hit.forwardSlip = (c.omega * wheel.radius - along) / reference;
        hit.sidewaysSlip = glm::dot(slide, c.right) / reference;
        hit.object = Handle<SceneObject>(c.groundObject);
        hit.surface = c.surface;
    }
}

} // namespace gh
