#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/ and the tests include it"
#endif

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace gh
{

class Frustum;
struct Vertex;

/// A stretch of a mesh's index list to draw in one call.
struct IndexRun
{
    int firstIndex = 0;
    int indexCount = 0;
};

/// A run of a mesh's index list whose triangles lie close together, with the box about them.
struct MeshCluster
{
    int firstIndex = 0;
    int indexCount = 0;
    glm::vec3 boundsMin{0.0f}; ///< local metres
    glm::vec3 boundsMax{0.0f};
};

/// Splits a large mesh (a terrain, a merged batch of scenery spread over a level) into squares across its
/// two widest axes, so that the renderer draws only the squares in view: every triangle of a draw is
/// transformed and set up on the CPU by a software renderer, and a GPU pays for them too.
class MeshClusters
{
public:
    /// Meshes with fewer triangles, or narrower than kMinExtent on every axis, stay whole.
    static constexpr size_t kMinTriangles = 2048;
    static constexpr float kMinExtent = 120.0f; ///< metres
    /// Side of a square, metres, and the most squares along one axis.
    static constexpr float kCellSide = 50.0f;
    static constexpr int kMaxCellsPerAxis = 16;

    /// Reorders `indices` (triangle by triangle) so that each square's triangles follow one another, squares
    /// row by row, and returns the squares that hold any; empty (and `indices` as it was) when the mesh stays
    /// whole.
    [[nodiscard]] static std::vector<MeshCluster> build(const std::vector<Vertex>& vertices,
                                                        std::vector<std::uint32_t>& indices);
    /// Into `out`, the runs of a mesh of `indexCount` indices split into `clusters` (none: the whole mesh)
    /// that `frustum` may see when the mesh is placed by `model`; neighbouring runs are joined into one.
    static void visibleRuns(const std::vector<MeshCluster>& clusters, int indexCount, const glm::mat4& model,
                            const Frustum& frustum, std::vector<IndexRun>& out);
};

} // namespace gh
