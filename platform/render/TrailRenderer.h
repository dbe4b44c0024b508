#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>
#include <vector>

namespace gh
{

/// A flat ribbon laid along points on the ground (a skid mark). Points are world positions with the
/// ground normal; the renderer draws the ribbon `width` wide, just above the ground.
class TrailRenderer : public Component
{
public:
    struct Point
    {
        glm::vec3 position;
        glm::vec3 normal;
    };

    static void describe(TypeBuilder<TrailRenderer>& t);

    float width = 0.35f;                        ///< metres
    float minSpacing = 0.15f;                   ///< a new point is added once this far from the last
    glm::vec4 color{0.08f, 0.08f, 0.08f, 0.7f}; ///< colour and opacity

    /// Extends the trail to `worldPosition` (ignored when closer than minSpacing to the last point).
    void addPoint(const glm::vec3& worldPosition, const glm::vec3& normal);
    [[nodiscard]] const std::vector<Point>& points() const { return m_points; }

private:
    std::vector<Point> m_points;
};

} // namespace gh
