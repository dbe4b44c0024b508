/*
 * Answers which overlay surface lies under a world point. Triangles sit in one list, and a grid
 * over x and z maps each 8 m cell to the indices of triangles whose bounds touch it. A lookup
 * reads one cell and tests its triangles exactly; the cells must be rebuilt whenever list
 * positions shift.
 */
#include "platform/physics/GroundOverlays.h"

#include <algorithm>
#include <cmath>

namespace gh
{

std::int64_t GroundOverlays::key(int x, int z)
{
    // The unsigned cast keeps a negative z out of the upper half: (1, -1) gives 0x1FFFFFFFF.
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

int GroundOverlays::add(const std::vector<glm::vec3>& corners, GroundSurface surface)
{
    const int id = m_nextId++;
    // One or two leftover corners are ignored.
    for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
    {
        m_triangles.push_back({corners[i], corners[i + 1], corners[i + 2], surface, id});
        index(m_triangles.size() - 1);
    }
    return id;
}

void GroundOverlays::remove(int id)
{
    std::erase_if(m_triangles, [id](const Triangle& t) { return t.id == id; });
    // Erasing shifts the later triangles, so every stored index has to be worked out again.
    reindex();
}

void GroundOverlays::index(std::size_t triangle)
{
    const Triangle& t = m_triangles[triangle];
    // Floor, not a plain cast, keeps negative coordinates in their own cells: x from -3 to 10
    // covers cells -1 to 1.
    const int x0 = static_cast<int>(std::floor(std::min({t.a.x, t.b.x, t.c.x}) / kCell));
    const int x1 = static_cast<int>(std::floor(std::max({t.a.x, t.b.x, t.c.x}) / kCell));
    const int z0 = static_cast<int>(std::floor(std::min({t.a.z, t.b.z, t.c.z}) / kCell));
    const int z1 = static_cast<int>(std::floor(std::max({t.a.z, t.b.z, t.c.z}) / kCell));
    for (int x = x0; x <= x1; ++x)
        for (int z = z0; z <= z1; ++z)
            m_cells[key(x, z)].push_back(triangle);
}

void GroundOverlays::reindex()
{
    m_cells.clear();
    for (std::size_t i = 0; i < m_triangles.size(); ++i)
        index(i);
}

bool GroundOverlays::surfaceAt(const glm::vec3& point, GroundSurface& surface) const
{
    const auto cell =
        m_cells.find(key(static_cast<int>(std::floor(point.x / kCell)), static_cast<int>(std::floor(point.z / kCell))));
    if (cell == m_cells.end())
        return false;
    // Indices stand in the order of adding, so where overlays overlap the earliest one wins.
    for (std::size_t i : cell->second)
    {
        const Triangle& t = m_triangles[i];
        // Barycentric coordinates of the point in the triangle, seen from above.
        const glm::vec2 p{point.x, point.z}, a{t.a.x, t.a.z}, b{t.b.x, t.b.z}, c{t.c.x, t.c.z};
        const glm::vec2 ab = b - a, ac = c - a, ap = p - a;
        const float d = ab.x * ac.y - ab.y * ac.x;
        // A triangle that is vertical or has no area covers nothing from above.
        if (std::abs(d) < 1e-9f)
            continue;
        // Dividing by the signed d makes either winding work. For a (0, 0), b (4, 0), c (0, 4) and
        // p (1, 1), d = 16 and u = v = 0.25.
        const float u = (ap.x * ac.y - ap.y * ac.x) / d;
        const float v = (ab.x * ap.y - ab.y * ap.x) / d;
        if (u < 0.0f || v < 0.0f || u + v > 1.0f)
            continue;
        const float height = t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y);
        if (std::abs(point.y - height) > kHeightTolerance)
            continue;
        surface = t.surface;
        return true;
    }
    return false;
}

} // namespace gh
