#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/physics/Collider.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gh
{

/// The physics world's and the rigid bodies' side of a Collider: its Bullet shape and collision object,
/// where it sits, and the moves between bodies and the world.
struct ColliderAccess
{
    /// The Bullet shape in the object's scale (built on first use).
    [[nodiscard]] static btCollisionShape* shape(Collider& collider) { return collider.shape(); }
    /// Leaves the current body or world slot and joins again (a body appeared or went away above it).
    static void rehome(Collider& collider) { collider.rehome(); }
    /// The collider's own collision object (static colliders and triggers), or nullptr.
    [[nodiscard]] static btCollisionObject* standaloneObject(const Collider& collider)
    {
        return collider.standaloneObject();
    }
    [[nodiscard]] static PhysicsRecord* record(const Collider& collider) { return collider.record(); }
    /// Pose of the shape's centre in world space.
    [[nodiscard]] static glm::vec3 worldCenter(const Collider& collider) { return collider.worldCenter(); }
    [[nodiscard]] static glm::quat worldRotation(const Collider& collider) { return collider.worldRotation(); }
    /// The world is being destroyed while this collider is in it: drop out without touching it.
    static void worldGone(Collider& collider) { collider.worldGone(); }
    /// Places the own collision object at the collider's transform if it moved (before a step, for the
    /// colliders whose transform or centre changed). A static collider sleeps in Bullet, so the world neither
    /// re-bounds it nor pairs it with sleeping bodies; it is awake for the steps in which it moved. True when
    /// it moved.
    [[nodiscard]] static bool syncStandalone(Collider& collider, PhysicsWorld& world)
    {
        return collider.syncStandalone(world);
    }
    /// True while the collider waits on the world's list of moved colliders.
    [[nodiscard]] static bool moveQueued(const Collider& collider) { return collider.moveQueued(); }
    /// A static collider that moved in the last step and not in this one goes back to sleep.
    static void sleep(Collider& collider) { collider.sleep(); }
};

} // namespace gh
