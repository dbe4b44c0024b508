#pragma once

#include "platform/physics/Collider.h"

namespace gh
{

/// A sphere collider.
class SphereCollider : public Collider
{
public:
    static void describe(TypeBuilder<SphereCollider>& t);

    float radius = 0.5f; ///< local units (scaled by the largest axis of the object's scale)

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
};

} // namespace gh
