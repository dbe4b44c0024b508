#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/physics/PhysicsRecord.h"
#include "platform/physics/PhysicsWorld.h"

#include <memory>

namespace gh
{

/// The physics components' side of a PhysicsWorld: the Bullet world and the lists of bodies and colliders.
struct PhysicsWorldAccess
{
    [[nodiscard]] static btDiscreteDynamicsWorld& dynamics(PhysicsWorld& world) { return world.dynamics(); }
    /// Makes a record for a new collision object (ids in creation order).
    [[nodiscard]] static std::unique_ptr<PhysicsRecord> makeRecord(PhysicsWorld& world) { return world.makeRecord(); }
    /// Adds or removes a rigid body (the world keeps the list of bodies in adding order).
    static void addBody(PhysicsWorld& world, RigidBody& body) { world.addBody(body); }
    static void removeBody(PhysicsWorld& world, RigidBody& body) { world.removeBody(body); }
    /// Adds or removes a collider that has its own collision object (static or trigger).
    static void addStandalone(PhysicsWorld& world, Collider& collider) { world.addStandalone(collider); }
    static void removeStandalone(PhysicsWorld& world, Collider& collider) { world.removeStandalone(collider); }
    /// A collider in the world moved (its transform or centre): it is synced before the next step.
    static void colliderMoved(PhysicsWorld& world, Collider& collider) { world.colliderMoved(collider); }
};

} // namespace gh
