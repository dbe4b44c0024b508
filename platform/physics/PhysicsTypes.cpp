/*
 * Enters the rigid body, the colliders and the wheel in the type registry, each under a fixed
 * name.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/reflect/TypeRegistry.h"

namespace gh
{

void registerPhysicsTypes(TypeRegistry& types)
{
    // The strings are separate from the class names: renaming a class leaves scene files valid,
    // changing its string does not.
    types.add<RigidBody>("RigidBody");
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<MeshCollider>("MeshCollider");
    types.add<TerrainCollider>("TerrainCollider");
    types.add<WheelCollider>("WheelCollider");
}

} // namespace gh
