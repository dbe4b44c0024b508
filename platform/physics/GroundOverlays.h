#pragma once

#include "platform/physics/GroundSurface.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace gh
{

/// Areas of a scene laid over the static ground with a surface of their own, such as a road ribbon drawn
/// over grass terrain: the wheels read the overlay's surface where it covers the point they touch. A scene
/// extension (`scene.extension<GroundOverlays>()`); the areas are triangles in world coordinates.
class GroundOverlays
{
public:
    /// Adds the triangles `corners` (three world points each) as `surface`; returns an id for remove().
    int add(const std::vector<glm::vec3>& corners, GroundSurface surface);
    /// Removes the triangles added under `id`.
    void remove(int id);
    /// The surface of the overlay covering `point` (seen from above, its height within `kHeightTolerance`),
    /// or false when none covers it.
    [[nodiscard]] bool surfaceAt(const glm::vec3& point, GroundSurface& surface) const;

    /// Metres a point may lie above or below an overlay and still be on it (a bridge over a road is not).
    static constexpr float kHeightTolerance = 0.5f;

private:
    struct Triangle
    {
        glm::vec3 a, b, c;
        GroundSurface surface;
        int id;
    };
    static constexpr float kCell = 8.0f; ///< metres per grid cell of the lookup
    [[nodiscard]] static std::int64_t key(int x, int z);
    void index(std::size_t triangle);
    void reindex();

    std::vector<Triangle> m_triangles;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_cells;
    int m_nextId = 1;
};

} // namespace gh
