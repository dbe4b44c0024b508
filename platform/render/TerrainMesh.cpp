/*
 * Turns a grid of heights into the mesh of the object's MeshRenderer. awake() makes a sloping grid
 * from the scene fields only if setHeightField() has not supplied one, so a supplied grid wins.
 * Both ways end in rebuild().
 */
#include "platform/render/TerrainMesh.h"

#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace gh
{

void TerrainMesh::describe(TypeBuilder<TerrainMesh>& t)
{
    t.field("size", &TerrainMesh::size)
        .field("cellSize", &TerrainMesh::cellSize)
        .field("height", &TerrainMesh::height)
        .field("slope", &TerrainMesh::slope)
        .field("uvTile", &TerrainMesh::uvTile)
        .field("material", &TerrainMesh::material)
        .check(
            [](TerrainMesh& m, LoadContext& ctx)
            {
                // awake() divides by cellSize.
                if (m.cellSize <= 0.0f)
                    ctx.fail("cellSize must be above 0, got " + std::to_string(m.cellSize));
                if (m.size.x < m.cellSize || m.size.y < m.cellSize)
                    ctx.fail("size must be at least one cell along x and z");
            });
}

void TerrainMesh::awake()
{
    if (!m_field)
    {
        auto field = std::make_shared<HeightField>();
        field->cellSize = cellSize;
        // There is one more sample than cells: a size of 100 with cells of 10 gives 11 columns.
        field->columns = static_cast<int>(std::round(size.x / cellSize)) + 1;
        field->rows = static_cast<int>(std::round(size.y / cellSize)) + 1;
        // Samples go row by row, x fastest. With height 2, slope.x 0.1 and cells of 10, column 3
        // of row 0 gets 5.
        for (int k = 0; k < field->rows; ++k)
            for (int i = 0; i < field->columns; ++i)
                field->heights.push_back(height + slope.x * i * cellSize + slope.y * k * cellSize);
        m_field = std::move(field);
    }
    rebuild();
}

void TerrainMesh::setHeightField(std::shared_ptr<const HeightField> field)
{
    m_field = std::move(field);
    // Before awake() the grid is only stored; awake() then builds from it.
    if (isActiveAndEnabled())
        rebuild();
}

void TerrainMesh::rebuild()
{
    auto* renderer = object().getComponent<MeshRenderer>();
    if (!renderer)
        renderer = &object().addComponent<MeshRenderer>();
    renderer->mesh = m_field ? Mesh::heightField(*m_field, uvTile) : nullptr;
    // Without a material the renderer keeps its own.
    if (material)
        renderer->setSharedMaterial(material);
}

} // namespace gh
