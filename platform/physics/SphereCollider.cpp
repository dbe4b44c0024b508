/*
 * Builds a Bullet sphere from the radius setting and the object's scale.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace gh
{

void SphereCollider::describe(TypeBuilder<SphereCollider>& t)
{
    t.inherit(Collider::sharedFields()).field("radius", &SphereCollider::radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale)
{
    // A mirrored axis counts by its size: scale (-2, 1, 1) with radius 0.5 gives 1.0.
    const glm::vec3 s = glm::abs(scale);
    return std::make_unique<btSphereShape>(radius * std::max({s.x, s.y, s.z}));
}

} // namespace gh
