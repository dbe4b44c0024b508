/*
 * Turns a radius, total length and axis into the matching Bullet capsule, scaled with the object.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/reflect/TypeBuilder.h"

#include <algorithm>
#include <btBulletCollisionCommon.h>

namespace gh
{

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t)
{
    t.inherit(Collider::sharedFields())
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction)
        .check(
            [](CapsuleCollider& c, LoadContext& ctx)
            {
                if (c.direction < 0 || c.direction > 2)
                    ctx.fail("direction must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(c.direction));
            });
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale)
{
    const glm::vec3 s = glm::abs(scale);
    // The load check covers scene files only; the clamp keeps the axis index in range when code
    // sets the field.
    const int axis = std::clamp(direction, 0, 2);
    const float along = s[axis];
    // The cross-section must stay round, so the larger of the two other scales applies. With
    // radius 0.5, height 2, direction 1 and scale (1, 3, 2): r = 1, cylinder = 6 - 2 = 4.
    const float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = radius * across;
    // Bullet's height leaves out the end caps; a capsule shorter than its two caps becomes a
    // sphere.
    const float cylinder = std::max(0.0f, height * along - 2.0f * r);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

} // namespace gh
