/*
 * Divides a mesh into a flat grid of squares so that a draw can skip those out of view. build
 * reorders the caller's index list in place, so that the triangles of one square lie next to each
 * other, and returns every used square as an index range with its box. visibleRuns then tests
 * these boxes against the frustum and writes the ranges to draw. The clusters describe the
 * reordered list, so the two must be kept and used together.
 */
#include "platform/render/internal/MeshClusters.h"

#include "platform/render/Mesh.h"
#include "platform/render/internal/Frustum.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gh
{

std::vector<MeshCluster> MeshClusters::build(const std::vector<Vertex>& vertices, std::vector<std::uint32_t>& indices)
{
    const size_t triangles = indices.size() / 3;
    if (triangles < kMinTriangles || vertices.empty())
        return {};
    // A list that names a corner the mesh lacks is left as it is (the draw is the driver's to refuse).
    if (std::any_of(indices.begin(), indices.end(), [&](std::uint32_t i) { return i >= vertices.size(); }))
        return {};
    glm::vec3 lo(vertices.front().position), hi(lo);
    for (const Vertex& v : vertices)
    {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The squares lie across the two widest axes of the mesh's box.
    const glm::vec3 extent = hi - lo;
    std::array<int, 3> axes{0, 1, 2};
    std::sort(axes.begin(), axes.end(), [&](int a, int b) { return extent[a] > extent[b]; });
    // The narrowest axis takes no part: triangles that lie over one another along it share a
    // square.
    const int u = axes[0], v = axes[1];
    if (extent[u] < kMinExtent)
        return {};
    auto cellsAlong = [](float length)
    { return std::clamp(static_cast<int>(std::ceil(length / kCellSide)), 1, kMaxCellsPerAxis); };
    const int cellsU = cellsAlong(extent[u]), cellsV = cellsAlong(extent[v]);
    auto cellOf = [&](float at, int axis, int cells)
    {
        // A flat axis has no length to divide by and puts everything in cell 0. A point on the far
        // side gives t = 1, which would be one cell too many, hence the clamp to cells - 1.
        const float t = extent[axis] > 0.0f ? (at - lo[axis]) / extent[axis] : 0.0f;
        return std::clamp(static_cast<int>(t * static_cast<float>(cells)), 0, cells - 1);
    };
    // Each triangle goes to the square of its middle; a stable counting sort keeps the order within a square.
    std::vector<int> cellOfTriangle(triangles);
    std::vector<int> count(static_cast<size_t>(cellsU * cellsV), 0);
    for (size_t t = 0; t < triangles; ++t)
    {
        const glm::vec3 middle = (vertices[indices[t * 3]].position + vertices[indices[t * 3 + 1]].position +
                                  vertices[indices[t * 3 + 2]].position) /
                                 3.0f;
        // Squares are numbered row by row: with cellsU = 4, column 1 of row 2 is square 9.
        const int cell = cellOf(middle[v], v, cellsV) * cellsU + cellOf(middle[u], u, cellsU);
        cellOfTriangle[t] = cell;
        ++count[static_cast<size_t>(cell)];
    }
    std::vector<MeshCluster> clusters(count.size());
    int first = 0;
    for (size_t c = 0; c < count.size(); ++c)
    {
        // Each range starts where the one before it ends: counts of 2, 0 and 1 triangles give
        // first indices 0, 6 and 6.
        clusters[c].firstIndex = first;
        first += count[c] * 3;
    }
    std::vector<std::uint32_t> sorted(indices.size());
    for (size_t t = 0; t < triangles; ++t)
    {
        MeshCluster& cluster = clusters[static_cast<size_t>(cellOfTriangle[t])];
        for (int corner = 0; corner < 3; ++corner)
        {
            const std::uint32_t index = indices[t * 3 + static_cast<size_t>(corner)];
            const glm::vec3& p = vertices[index].position;
            const bool firstCorner = cluster.indexCount == 0;
            // The box takes in whole triangles and may reach past its square, since only their
            // middles decided the square. Testing the square itself would drop parts still in
            // view.
            cluster.boundsMin = firstCorner ? p : glm::min(cluster.boundsMin, p);
            cluster.boundsMax = firstCorner ? p : glm::max(cluster.boundsMax, p);
            sorted[static_cast<size_t>(cluster.firstIndex + cluster.indexCount++)] = index;
        }
    }
    // Indices past a whole number of triangles (a malformed list) stay at the end, drawn with no square.
    std::copy(indices.begin() + static_cast<long>(triangles * 3), indices.end(),
              sorted.begin() + static_cast<long>(triangles * 3));
    // The swap leaves the old order in `sorted`, so the early return below can restore it when a
    // single square would save nothing.
    indices.swap(sorted);
    std::erase_if(clusters, [](const MeshCluster& c) { return c.indexCount == 0; });
    if (clusters.size() < 2)
    {
        indices.swap(sorted);
        return {};
    }
    return clusters;
}

void MeshClusters::visibleRuns(const std::vector<MeshCluster>& clusters, int indexCount, const glm::mat4& model,
                               const Frustum& frustum, std::vector<IndexRun>& out)
{
    out.clear();
    if (clusters.empty())
    {
        out.push_back({0, indexCount});
        return;
    }
    for (const MeshCluster& c : clusters)
    {
        if (!frustum.mayShow(c.boundsMin, c.boundsMax, model))
            continue;
        // Clusters come in index order and unused squares take no indices, so neighbours that are
        // both visible meet exactly and become one run: {0, 6} and {6, 3} give {0, 9}.
        if (!out.empty() && out.back().firstIndex + out.back().indexCount == c.firstIndex)
            out.back().indexCount += c.indexCount;
        else
            out.push_back({c.firstIndex, c.indexCount});
    }
}

} // namespace gh
