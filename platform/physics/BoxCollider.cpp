/*
 * Builds a Bullet box from the size field and the object's world scale.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflect/TypeBuilder.h"

#include <btBulletCollisionCommon.h>

namespace gh
{

void BoxCollider::describe(TypeBuilder<BoxCollider>& t)
{
    t.inherit(Collider::sharedFields()).field("size", &BoxCollider::size);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale)
{
    // btBoxShape takes half extents: an edge of 2 at scale -3 gives 3.
    const glm::vec3 half = glm::abs(size * scale) * 0.5f;
    return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

} // namespace gh
