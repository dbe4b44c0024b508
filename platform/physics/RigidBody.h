#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

class btCompoundShape;
class btRigidBody;

namespace gh
{

class Collider;
class PhysicsWorld;
class WheelCollider;
struct PhysicsRecord;

/// How addForce acts.
enum class ForceMode
{
    Force,         ///< continuous force, newtons, integrated over the step with the body's mass
    Acceleration,  ///< continuous acceleration, m/s², whatever the mass
    Impulse,       ///< instant change of momentum, N·s
    VelocityChange ///< instant change of velocity, m/s
};

/// A body moved by the physics world. Its shape is made of the colliders on its object and descendants
/// (those not under another body); the world writes its pose back to the object's transform after every
/// step, and a transform moved by code teleports it. A kinematic body follows its transform and pushes
/// dynamic bodies. It joins the scene's world when enabled and leaves it when disabled or destroyed.
class RigidBody : public Component
{
public:
    RigidBody();
    ~RigidBody() override;

    static void describe(TypeBuilder<RigidBody>& t);
    /// The nearest running rigid body on `object` or above it (the body its colliders and wheels join).
    [[nodiscard]] static RigidBody* nearestAbove(SceneObject& object);

    float mass = 1.0f;         ///< kilograms (> 0)
    float drag = 0.0f;         ///< linear damping, fraction of velocity lost per second
    float angularDrag = 0.05f; ///< angular damping, fraction lost per second
    bool useGravity = true;
    bool isKinematic = false; ///< moved by its transform, not by forces

    /// Velocity of the centre of mass, m/s, world.
    [[nodiscard]] glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    /// Angular velocity, rad/s, world.
    [[nodiscard]] glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    /// Velocity of a world point fixed to the body, m/s.
    [[nodiscard]] glm::vec3 pointVelocity(const glm::vec3& worldPoint) const;
    /// Centre of mass in the object's local coordinates (automatic: the middle of the colliders).
    [[nodiscard]] glm::vec3 centerOfMass() const { return m_centerOfMass; }
    /// Sets the centre of mass (local coordinates); it stays until set again.
    void setCenterOfMass(const glm::vec3& local);
    /// Centre of mass in world coordinates.
    [[nodiscard]] glm::vec3 worldCenterOfMass() const;
    /// Adds a force at the centre of mass, acting in the next step (or at once for impulses).
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    /// Adds a continuous force (newtons) at a world point.
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint);
    /// Inverse of the world inertia tensor, 1/(kg·m²) (zero for kinematic bodies).
    [[nodiscard]] glm::mat3 inverseInertiaWorld() const;
    /// Sum of the continuous forces and torques added for the next step (world, N and N·m).
    [[nodiscard]] glm::vec3 pendingForce() const;
    [[nodiscard]] glm::vec3 pendingTorque() const;
    /// The wheel colliders attached to this body, in the order they joined.
    [[nodiscard]] const std::vector<WheelCollider*>& wheels() const { return m_wheels; }
    /// In a physics world now.
    [[nodiscard]] bool inWorld() const { return m_world != nullptr; }

    void onEnable() override;
    void onDisable() override;

private:
    friend struct RigidBodyAccess;

    // For the physics world and components, through RigidBodyAccess (internal/RigidBodyAccess.h).
    [[nodiscard]] btRigidBody* bullet() const { return m_body.get(); }
    [[nodiscard]] PhysicsRecord* record() const { return m_record.get(); }
    void attachCollider(Collider& collider);
    void detachCollider(Collider& collider);
    void attachWheel(WheelCollider& wheel);
    void detachWheel(WheelCollider& wheel);
    void syncFromTransform();
    void syncToTransform();
    void worldGone();
    [[nodiscard]] glm::vec3 velocityBeforeStep() const { return m_velocityBeforeStep; }

    void rebuildShape();
    void applyMassProperties();
    void placeBody(const glm::vec3& position, const glm::quat& rotation);
    /// Lets the body sleep at rest unless it is kinematic or carries wheels.
    void updateSleeping();
    [[nodiscard]] glm::vec3 automaticCenterOfMass() const;

    std::unique_ptr<btCompoundShape> m_shape;
    std::unique_ptr<btRigidBody> m_body;
    std::unique_ptr<PhysicsRecord> m_record;
    std::vector<Collider*> m_colliders;
    std::vector<WheelCollider*> m_wheels;
    PhysicsWorld* m_world = nullptr;
    glm::vec3 m_centerOfMass{0.0f};
    bool m_customCenterOfMass = false;
    bool m_shapeDirty = true;
    glm::vec3 m_writtenPosition{0.0f};
    glm::quat m_writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_velocityBeforeStep{0.0f};
};

} // namespace gh
