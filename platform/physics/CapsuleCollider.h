#pragma once

#include "platform/physics/Collider.h"

namespace gh
{

/// A capsule collider: a cylinder with half-sphere ends along one local axis.
class CapsuleCollider : public Collider
{
public:
    static void describe(TypeBuilder<CapsuleCollider>& t);

    float radius = 0.5f; ///< local units
    float height = 2.0f; ///< total length including both ends, local units
    int direction = 1;   ///< the long axis: 0 x, 1 y, 2 z

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
};

} // namespace gh
