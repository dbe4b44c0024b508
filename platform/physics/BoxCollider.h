#pragma once

#include "platform/physics/Collider.h"

namespace gh
{

/// A box collider.
class BoxCollider : public Collider
{
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    glm::vec3 size{1.0f}; ///< full edge lengths in local units

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
};

} // namespace gh
