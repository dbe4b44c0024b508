/*
 * Resolves a Bullet object's record to the scene object and rigid body behind it; a set body takes
 * precedence over the collider.
 */
#include "platform/physics/PhysicsRecord.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace gh
{

SceneObject* PhysicsRecord::owner() const
{
    if (body)
        return &body->object();
    return collider ? &collider->object() : nullptr;
}

RigidBody* PhysicsRecord::attachedBody() const
{
    if (body)
        return body;
    return collider ? collider->attachedRigidbody() : nullptr;
}

} // namespace gh
