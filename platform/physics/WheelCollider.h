#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/physics/GroundSurface.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/WheelFrictionCurve.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

namespace gh
{

class PhysicsWorld;
class RigidBody;
class SceneObject;
struct WheelContact;

/// The ground contact of a wheel in the last step. A wheel that touches nothing has a zero normal.
struct WheelHit
{
    glm::vec3 point{0.0f};       ///< where the tyre touches the ground, world
    glm::vec3 normal{0.0f};      ///< ground normal (zero when not grounded)
    glm::vec3 forwardDir{0.0f};  ///< the tyre's rolling direction along the ground
    glm::vec3 sidewaysDir{0.0f}; ///< the tyre's right along the ground
    float force = 0.0f;          ///< suspension load, newtons
    /// (wheel surface speed − ground speed) / max(|ground speed|, 1 m/s) along forwardDir: positive when
    /// the wheel spins faster than the ground passes (wheelspin), negative when slower (braking).
    float forwardSlip = 0.0f;
    /// Sliding speed along sidewaysDir / max(|ground speed|, 1 m/s): positive when sliding to the right.
    float sidewaysSlip = 0.0f;
    Handle<SceneObject> object; ///< what the wheel stands on
    /// The ground under the tyre: the collider's surface, or a ground overlay's where one covers the point.
    GroundSurface surface = GroundSurface::Asphalt;
};

/// A wheel on a rigid body (on its object or a descendant): a suspension ray from the mount point
/// (the object's position plus `center`) straight down the object's up axis, a spring and damper, a
/// spinning wheel driven by motor and brake torque, and tyre forces from forward and sideways slip
/// through friction curves, scaled by the grip of the ground's surface (GroundSurface). The world runs all
/// wheels of a body together before each step.
class WheelCollider : public Component
{
public:
    static void describe(TypeBuilder<WheelCollider>& t);

    float radius = 0.5f;                ///< metres
    float mass = 20.0f;                 ///< wheel mass, kg (spin inertia ½·m·r²)
    float suspensionDistance = 0.3f;    ///< suspension travel below the mount point, metres
    float spring = 48000.0f;            ///< N per metre of compression
    float damper = 6000.0f;             ///< N per m/s of compression speed
    float forceAppPointDistance = 0.3f; ///< height of the tyre forces above the contact point, metres
    float rollingResistance = 0.012f;   ///< on asphalt (torque = c·load·radius); the surface adds its own
    glm::vec3 center{0.0f};             ///< mount point in the object's local coordinates
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    /// What is out of range in the settings above (a sentence), or nullptr when they are all valid.
    [[nodiscard]] const char* settingsProblem() const;

    /// Steer angle in degrees about the object's up axis; positive turns toward +x.
    [[nodiscard]] float steerAngle() const { return m_steerAngle; }
    void setSteerAngle(float degrees) { m_steerAngle = degrees; }
    /// Motor torque, N·m; positive drives forward.
    [[nodiscard]] float motorTorque() const { return m_motorTorque; }
    void setMotorTorque(float torque) { m_motorTorque = torque; }
    /// Brake torque, N·m (≥ 0).
    [[nodiscard]] float brakeTorque() const { return m_brakeTorque; }
    void setBrakeTorque(float torque) { m_brakeTorque = torque < 0.0f ? 0.0f : torque; }

    /// The ground contact of the last step (zero normal when not grounded).
    [[nodiscard]] const WheelHit& groundHit() const { return m_hit; }
    [[nodiscard]] bool isGrounded() const { return m_grounded; }
    /// What moves the wheel against its mount: suspension length (metres), steer and spin (degrees).
    struct PoseState
    {
        float length = 0.0f;
        float steerDegrees = 0.0f;
        float spinDegrees = 0.0f;
    };
    /// The wheel's compression, steer and spin now.
    [[nodiscard]] PoseState poseState() const;
    /// Wheel centre and rotation in world space, with compression, steer and spin.
    void worldPose(glm::vec3& position, glm::quat& rotation) const { worldPose(poseState(), position, rotation); }
    /// The same for `state` on the mount where it is now.
    void worldPose(const PoseState& state, glm::vec3& position, glm::quat& rotation) const;
    /// Spin rate, rad/s (positive rolls forward), and rotations per minute.
    [[nodiscard]] float angularVelocity() const { return m_angularVelocity; }
    [[nodiscard]] float rpm() const;
    /// Current suspension length below the mount point, metres (0 … suspensionDistance).
    [[nodiscard]] float suspensionLength() const { return m_length; }
    /// The body this wheel is attached to, or nullptr.
    [[nodiscard]] RigidBody* attachedRigidbody() const { return m_body; }

    void onEnable() override;
    void onDisable() override;

private:
    friend struct WheelContact; // the contact solve reads the wheel's inputs and writes its spin and hit
    friend struct WheelColliderAccess;

    // For the physics world and the rigid bodies, through WheelColliderAccess (internal/WheelColliderAccess.h).
    void setAttachedBody(RigidBody* body) { m_body = body; }
    static void simulate(RigidBody& body, const std::vector<WheelCollider*>& wheels, const PhysicsWorld& world,
                         float dt);
    static void simulate(RigidBody& body, const std::vector<WheelCollider*>& wheels, const PhysicsWorld& world,
                         float dt, std::span<WheelContact, PhysicsSettings::kMaxWheelsPerBody> contacts);

    [[nodiscard]] glm::vec3 mountPoint() const;

    float m_steerAngle = 0.0f;
    float m_motorTorque = 0.0f;
    float m_brakeTorque = 0.0f;
    float m_angularVelocity = 0.0f;
    float m_spinDegrees = 0.0f;
    float m_length = 0.0f;
    bool m_lengthSet = false;
    bool m_grounded = false;
    WheelHit m_hit;
    /// The tyre's impulses of the last step, N·s: the next step's solve starts from them.
    float m_forwardImpulse = 0.0f;
    float m_sideImpulse = 0.0f;
    RigidBody* m_body = nullptr;
};

} // namespace gh
