#pragma once

#include "platform/core/HeightField.h"
#include "platform/physics/Collider.h"

#include <memory>

namespace gh
{

/// A static height-field terrain. The heights come from `setHeightField` (the terrain generator shares its
/// grid), or else from the scene-set form: a grid of `size` metres whose height is `height` plus `slope`
/// per metre along x and z. Grid sample (0, 0) lies at the object's position (plus `center`).
class TerrainCollider : public Collider
{
public:
    static void describe(TypeBuilder<TerrainCollider>& t);

    glm::vec2 size{100.0f, 100.0f}; ///< metres along x and z (scene-set form)
    float cellSize = 10.0f;         ///< metres between samples (scene-set form)
    float height = 0.0f;            ///< height at the grid's corner, metres
    glm::vec2 slope{0.0f, 0.0f};    ///< height change per metre along x and z

    /// Uses `field` from now on (shared with its owner) and rebuilds the shape.
    void setHeightField(std::shared_ptr<const HeightField> field);
    /// The grid in use (built from the scene-set form on first use when none was given).
    [[nodiscard]] const HeightField& heightField();

protected:
    [[nodiscard]] std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    [[nodiscard]] glm::vec3 shapeOffset() const override { return m_offset; }
    [[nodiscard]] bool staticOnly() const override { return true; }

private:
    std::shared_ptr<const HeightField> m_field;
    glm::vec3 m_offset{0.0f};
};

} // namespace gh
