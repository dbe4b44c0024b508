#pragma once

#include "platform/core/Component.h"
#include "platform/core/HeightField.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <memory>

namespace gh
{

class Material;

/// Draws a height-field terrain through the object's MeshRenderer (added if the object has none). The
/// heights come from `setHeightField` (the terrain's generator shares its grid with the collider), or
/// else from the scene-set form: a grid of `size` metres whose height is `height` plus `slope` per metre.
/// Sample (0, 0) lies at the object's position, as for the terrain collider.
class TerrainMesh : public Component
{
public:
    static void describe(TypeBuilder<TerrainMesh>& t);

    glm::vec2 size{100.0f, 100.0f}; ///< metres along x and z (scene-set form)
    float cellSize = 10.0f;         ///< metres between samples (scene-set form)
    float height = 0.0f;            ///< metres at the grid's corner
    glm::vec2 slope{0.0f, 0.0f};    ///< height change per metre along x and z
    float uvTile = 8.0f;            ///< metres per texture repeat
    std::shared_ptr<Material> material;

    void awake() override;
    /// Draws `field` from now on.
    void setHeightField(std::shared_ptr<const HeightField> field);

private:
    void rebuild();

    std::shared_ptr<const HeightField> m_field;
};

} // namespace gh
