#pragma once

namespace gh
{

class TypeRegistry;

/// Registers the physics components (RigidBody, the colliders, WheelCollider) for scene files.
void registerPhysicsTypes(TypeRegistry& types);

} // namespace gh
