#pragma once

#include "platform/core/Component.h"
#include "platform/core/TransformListener.h"
#include "platform/physics/GroundSurface.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

class btCollisionObject;
class btCollisionShape;

namespace gh
{

class PhysicsWorld;
class RigidBody;
struct PhysicsRecord;

/// Base of the colliders. A collider under a running RigidBody (on its object or a descendant) becomes a
/// part of that body's shape; otherwise it is a static collider with its own collision object. A trigger
/// always has its own object: it reports entry and exit and pushes nothing back. The collider joins the
/// scene's physics world when it is enabled and leaves it when disabled or destroyed. A collider with its
/// own object listens to its transform and is synced by the world only in the steps after it moved.
class Collider : public Component, private TransformListener
{
public:
    Collider();
    ~Collider() override;

    static void describe(TypeBuilder<Collider>& t);
    /// The fields every collider shares, for the concrete classes' tables (TypeBuilder::inherit).
    [[nodiscard]] static const TypeInfo& sharedFields();

    bool isTrigger = false;  ///< reports entry/exit instead of colliding
    float friction = 0.6f;   ///< Coulomb friction of the surface, 0 … 1
    float bounciness = 0.0f; ///< restitution, 0 … 1
    /// What the wheels roll on here: their grip and rolling resistance (GroundSurface.cpp).
    GroundSurface surface = GroundSurface::Asphalt;

    /// Shape centre in the object's local coordinates, metres (default 0, 0, 0; the scene field "center").
    [[nodiscard]] const glm::vec3& center() const { return m_center; }
    /// Moves the shape centre; a collider with its own object is placed there before the next step.
    void setCenter(const glm::vec3& center);

    /// The body this collider is a part of (or moves with, for a trigger), or nullptr when static.
    [[nodiscard]] RigidBody* attachedRigidbody() const { return m_body; }
    /// Rebuilds the shape after its dimensions changed at run time.
    void refreshShape();

    void onEnable() override;
    void onDisable() override;

protected:
    /// Makes the Bullet shape for the object's world scale `scale`.
    [[nodiscard]] virtual std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) = 0;
    /// Extra offset of the Bullet shape's origin from `center`, local coordinates (terrain).
    [[nodiscard]] virtual glm::vec3 shapeOffset() const { return glm::vec3(0.0f); }
    /// True when the shape may only be static (triangle meshes, terrain).
    [[nodiscard]] virtual bool staticOnly() const { return false; }

private:
    friend class RigidBody;
    friend struct ColliderAccess;

    // For the physics world and the rigid bodies, through ColliderAccess (internal/ColliderAccess.h).
    [[nodiscard]] btCollisionShape* shape();
    void rehome();
    [[nodiscard]] btCollisionObject* standaloneObject() const { return m_object.get(); }
    [[nodiscard]] PhysicsRecord* record() const { return m_record.get(); }
    [[nodiscard]] glm::vec3 worldCenter() const;
    [[nodiscard]] glm::quat worldRotation() const;
    void worldGone();
    /// Places the own object at the transform's pose; true when it moved (it is then awake for this step).
    [[nodiscard]] bool syncStandalone(PhysicsWorld& world);
    [[nodiscard]] bool moveQueued() const { return m_moveQueued; }
    /// Puts the own collision object of a static collider back to sleep (a step in which it did not move).
    void sleep() { setAwake(false); }
    /// Queues the own object for syncing before the next step (once until it is synced).
    void transformMoved() override;

    void join();
    void leave();
    /// Stops listening to the transform (the world drops the collider from its lists in removeStandalone).
    void stopListening();
    /// Sleeping or awake in Bullet: a static collider sleeps unless it moved in this step; a trigger that
    /// moves with a body stays awake, as it meets static colliders.
    void setAwake(bool moved);

    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btCollisionObject> m_object;
    std::unique_ptr<PhysicsRecord> m_record;
    RigidBody* m_body = nullptr;
    PhysicsWorld* m_world = nullptr;
    glm::vec3 m_center{0.0f};
    glm::vec3 m_syncedPosition{0.0f};
    glm::quat m_syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_awake = false;
    bool m_moveQueued = false; ///< on the world's list of moved colliders
    bool m_listening = false;  ///< registered with the transform as its listener
};

} // namespace gh
