/*
 * Collects the points of a ground ribbon, leaving out those too close together.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/reflect/TypeBuilder.h"

namespace gh
{

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t)
{
    t.field("width", &TrailRenderer::width)
        .field("minSpacing", &TrailRenderer::minSpacing)
        .field("color", &TrailRenderer::color);
}

void TrailRenderer::addPoint(const glm::vec3& worldPosition, const glm::vec3& normal)
{
    // Measured from the last point kept, so short steps add up: with 0.15, steps of 0.1 keep every
    // second point.
    if (!m_points.empty() && glm::distance(m_points.back().position, worldPosition) < minSpacing)
        return;
    m_points.push_back({worldPosition, normal});
}

} // namespace gh
