#pragma once

#include "platform/physics/GroundSurface.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/glm.hpp>
#include <span>

namespace gh
{

class GroundOverlays;
class RigidBody;
class SceneObject;
class WheelCollider;

/// One wheel's ground contact while the wheels of a body are solved together for a step, in three phases:
/// prepareWheels (rays, contact frames, loads, effective masses and friction limits), solveRounds (sequential
/// impulses on the brake, rolling and side rows) and storeWheels (spin, suspension, ground hit and forces).
struct WheelContact
{
    /// The body's velocities while its wheels are solved, and what the solve reads of the body.
    struct Body
    {
        float dt = 0.0f;            ///< seconds of the step
        float invMass = 0.0f;       ///< 1/kg
        glm::mat3 invInertia{0.0f}; ///< world space
        glm::vec3 com{0.0f};        ///< centre of mass, world
        glm::vec3 v0{0.0f};         ///< velocities at the start of the step
        glm::vec3 w0{0.0f};
        glm::vec3 v{0.0f}; ///< velocities the step would end with, wheels included so far
        glm::vec3 w{0.0f};
        float minSlipSpeed = 1.0f; ///< m/s; slips are measured against at least this speed
        float maxSpin = 300.0f;    ///< rad/s; the most a wheel spins
        const GroundOverlays* overlays = nullptr;

        /// Adds an impulse (N·s) at offset `r` from the centre of mass to the velocities being solved.
        void push(const glm::vec3& r, const glm::vec3& impulse)
        {
            v += impulse * invMass;
            w += invInertia * glm::cross(r, impulse);
        }
    };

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

    /// What one unit of impulse on a row does, readied once before the rounds (readyRows) so that a row's chain
    /// is dot products and multiplications, without divisions or the inertia matrix.
    struct Rows
    {
        glm::vec3 armForward{0.0f};     ///< arm × forward: the body's spin that slides the tyre forward
        glm::vec3 armSide{0.0f};        ///< arm × right
        glm::vec3 forwardLinear{0.0f};  ///< change of the body's velocity per N·s on the rolling row
        glm::vec3 forwardAngular{0.0f}; ///< change of its angular velocity per N·s on the rolling row
        glm::vec3 sideLinear{0.0f};
        glm::vec3 sideAngular{0.0f};
        float groundForward = 0.0f;        ///< the ground's speed along forward, m/s
        float groundSide = 0.0f;           ///< along right
        float forwardEffectiveMass = 0.0f; ///< kg: 1 / forwardMass
        float bodyForwardEffectiveMass = 0.0f;
        float sideEffectiveMass = 0.0f;
        float spinPerImpulse = 0.0f;      ///< rad/s of wheel spin per N·s at the tyre: radius / inertia
        float inverseInertia = 0.0f;      ///< 1 / the wheel's inertia
        float inverseForwardLimit = 0.0f; ///< 1 / forwardLimit (0 without grip)
        float inverseSideLimit = 0.0f;
    } rows;

    /// Prepare phase: the body's velocities for a step of `dt` seconds (gravity and pending forces included)
    /// into `body`, and each wheel's contact into `contacts` (one ray group for all). Returns the number of
    /// contacts made: the wheels, at most PhysicsSettings::kMaxWheelsPerBody.
    static int prepareWheels(RigidBody& own, std::span<WheelCollider* const> wheels, const PhysicsWorld& world,
                             float dt, Body& body,
                             std::span<WheelContact, PhysicsSettings::kMaxWheelsPerBody> contacts);
    /// Solve phase: at most `iterations` rounds over all contacts, from the last step's impulses; stops after a
    /// round that moved no velocity by more than 1e-4 (m/s, rad/s). Returns the rounds run.
    static int solveRounds(std::span<WheelContact> contacts, Body& body, int iterations);
    /// Store phase: writes each wheel's spin, suspension and ground hit, and adds the forces to the bodies.
    static void storeWheels(std::span<WheelContact> contacts, RigidBody& own, const Body& body);

    /// Starts the contact of `wheel` for a step of `dt` seconds; returns the wheel's suspension ray.
    PhysicsWorld::Ray aim(WheelCollider& wheel, float dt);
    /// The ray hit the ground at `hit`: adds the suspension's impulse to `body` and readies the rows.
    void prepare(const RaycastHit& hit, Body& body);
    /// Writes the wheel's spin, suspension and ground hit, and adds its forces to the bodies.
    void store(RigidBody& own, const Body& body);

private:
    /// Fills `rows` from the contact frame, the masses and `body`'s inertia.
    void readyRows(const Body& body);
    /// Starts the rows from the wheel's impulses of the last step, kept within this step's limits.
    void warmStart(Body& body);
    /// Adds an impulse (N·s) on the rolling row, or on the side row, to the velocities being solved.
    void pushForward(Body& body, float impulse) const;
    void pushSide(Body& body, float impulse) const;
    /// Adds `forward` N·s on the rolling row and `side` N·s on the side row to the velocities being solved.
    void pushRows(Body& body, float forward, float side) const;
    /// The tyre's slide speeds along forward and right at the velocities being solved, m/s.
    [[nodiscard]] float slideForward(const Body& body) const;
    [[nodiscard]] float slideSide(const Body& body) const;
    /// One round of the brake, rolling and side rows; returns how far it moved the rim's speed, m/s.
    float solveRound(Body& body);
    void solveAirborne();
    /// Holds the wheel with its brake if it can; true when held.
    bool solveHeld(Body& body, float slide);
    void solveRolling(Body& body, float slide);
    void solveSide(Body& body);
    /// Keeps the forward and side impulses inside the friction ellipse.
    void limitToEllipse(Body& body, bool held);
};

} // namespace gh
