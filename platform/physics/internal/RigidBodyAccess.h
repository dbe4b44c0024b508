#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/physics/RigidBody.h"

#include <glm/glm.hpp>

namespace gh
{

/// The physics world's and the other physics components' side of a RigidBody: its Bullet body, the
/// colliders and wheels that join it, and the syncs around each step.
struct RigidBodyAccess
{
    [[nodiscard]] static btRigidBody* bullet(const RigidBody& body) { return body.bullet(); }
    [[nodiscard]] static PhysicsRecord* record(const RigidBody& body) { return body.record(); }
    static void attachCollider(RigidBody& body, Collider& collider) { body.attachCollider(collider); }
    static void detachCollider(RigidBody& body, Collider& collider) { body.detachCollider(collider); }
    static void attachWheel(RigidBody& body, WheelCollider& wheel) { body.attachWheel(wheel); }
    static void detachWheel(RigidBody& body, WheelCollider& wheel) { body.detachWheel(wheel); }
    /// Before a step: rebuilds the shape when its colliders changed; follows a moved transform.
    static void syncFromTransform(RigidBody& body) { body.syncFromTransform(); }
    /// After a step: writes the pose to the transform.
    static void syncToTransform(RigidBody& body) { body.syncToTransform(); }
    /// The world is being destroyed while this body is in it: drop out without touching it.
    static void worldGone(RigidBody& body) { body.worldGone(); }
    /// Velocity at the start of the current step (for contact speeds).
    [[nodiscard]] static glm::vec3 velocityBeforeStep(const RigidBody& body) { return body.velocityBeforeStep(); }
};

} // namespace gh
