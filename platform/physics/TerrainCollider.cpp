/*
 * Turns a height grid into a Bullet height-field shape. The grid is either shared by another owner
 * or generated from the size, cell and slope settings; both end up in one cached pointer, which
 * makeShape reads through heightField().
 */
#include "platform/physics/TerrainCollider.h"

#include "platform/reflect/TypeBuilder.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <algorithm>
#include <btBulletCollisionCommon.h>
#include <cmath>

namespace gh
{

void TerrainCollider::describe(TypeBuilder<TerrainCollider>& t)
{
    t.inherit(Collider::sharedFields())
        .field("size", &TerrainCollider::size)
        .field("cellSize", &TerrainCollider::cellSize)
        .field("height", &TerrainCollider::height)
        .field("slope", &TerrainCollider::slope)
        .check(
            [](TerrainCollider& c, LoadContext& ctx)
            {
                // Written as a negated test so that NaN fails too.
                if (!(c.cellSize > 0.0f))
                    ctx.fail("cellSize must be above 0, got " + std::to_string(c.cellSize));
                if (!(c.size.x >= c.cellSize && c.size.y >= c.cellSize))
                    ctx.fail("size must be at least one cell along x and z");
            });
}

void TerrainCollider::setHeightField(std::shared_ptr<const HeightField> field)
{
    // A null field brings back the scene-set form: the next heightField() call generates the grid
    // again.
    m_field = std::move(field);
    refreshShape();
}

const HeightField& TerrainCollider::heightField()
{
    if (!m_field)
    {
        auto grid = std::make_shared<HeightField>();
        // A collider set up in code may not have passed the load check, so a bad cell size must
        // not reach the divisions.
        const float cell = cellSize > 0.0f ? cellSize : 1.0f;
        grid->cellSize = cell;
        // One more sample than cells, rounded up: 25 m at 10 m cells gives 3 cells and 4 columns.
        grid->columns = std::max(2, static_cast<int>(std::ceil(size.x / cell)) + 1);
        grid->rows = std::max(2, static_cast<int>(std::ceil(size.y / cell)) + 1);
        grid->heights.resize(static_cast<size_t>(grid->columns) * grid->rows);
        for (int k = 0; k < grid->rows; ++k)
            for (int i = 0; i < grid->columns; ++i)
                grid->heights[static_cast<size_t>(k) * grid->columns + i] =
                    height + slope.x * i * cell + slope.y * k * cell;
        m_field = std::move(grid);
    }
    return *m_field;
}

std::unique_ptr<btCollisionShape> TerrainCollider::makeShape(const glm::vec3& /*scale*/)
{
    const HeightField& field = heightField();
    // A shared grid can have any shape. Too few heights would let Bullet read past the end of the
    // array.
    if (field.columns < 2 || field.rows < 2 || field.heights.size() < static_cast<size_t>(field.columns) * field.rows)
        return nullptr;
    const auto [low, high] = std::minmax_element(field.heights.begin(), field.heights.end());
    const float minHeight = *low;
    // Flat ground still gets a height range of 1 cm.
    const float maxHeight = std::max(*high, minHeight + 0.01f);
    // Bullet keeps the pointer to the heights and does not copy them, so the grid must live as
    // long as the shape.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(field.columns, field.rows, field.heights.data(), minHeight,
                                                             maxHeight, 1, false);
    shape->setLocalScaling(btVector3(field.cellSize, 1.0f, field.cellSize));
    // Bullet centres the grid on its bounds; sample (0, 0) sits at the collider's origin.
    const glm::vec2 extent = field.extent();
    // Heights from 2 to 6 put the centre 4 above the origin.
    m_offset = glm::vec3(extent.x * 0.5f, (minHeight + maxHeight) * 0.5f, extent.y * 0.5f);
    return shape;
}

} // namespace gh
