#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/physics/WheelCollider.h"

#include <span>
#include <vector>

namespace gh
{

/// The physics world's and the rigid bodies' side of a WheelCollider: the body it is on and the wheel solve.
struct WheelColliderAccess
{
    /// The body the wheel has joined (nullptr: none), set by the body.
    static void setAttachedBody(WheelCollider& wheel, RigidBody* body) { wheel.setAttachedBody(body); }
    /// Runs the wheels of one body for a step of `dt` seconds and adds their forces to it.
    static void simulate(RigidBody& body, const std::vector<WheelCollider*>& wheels, const PhysicsWorld& world,
                         float dt)
    {
        WheelCollider::simulate(body, wheels, world, dt);
    }
    /// The same, solving in `contacts`: the caller's room for them, kept from step to step (it need not be
    /// cleared).
    static void simulate(RigidBody& body, const std::vector<WheelCollider*>& wheels, const PhysicsWorld& world,
                         float dt, std::span<WheelContact, PhysicsSettings::kMaxWheelsPerBody> contacts)
    {
        WheelCollider::simulate(body, wheels, world, dt, contacts);
    }
};

} // namespace gh
