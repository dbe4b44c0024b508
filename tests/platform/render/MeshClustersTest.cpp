// How a large mesh is split into squares for drawing, and which of them a view keeps.
#include "platform/render/internal/MeshClusters.h"

#include "platform/render/Mesh.h"
#include "platform/render/internal/Frustum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <vector>

namespace
{

struct Grid
{
    std::vector<gh::Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// A flat grid of `cells` × `cells` squares of `side` metres on the ground (two triangles each), from the origin.
Grid flatGrid(int cells, float side)
{
    Grid g;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
        {
            gh::Vertex v;
            v.position = glm::vec3(static_cast<float>(x) * side, 0.0f, static_cast<float>(z) * side);
            g.vertices.push_back(v);
        }
    const auto at = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            g.indices.insert(g.indices.end(),
                             {at(x, z), at(x, z + 1), at(x + 1, z), at(x + 1, z), at(x, z + 1), at(x + 1, z + 1)});
    return g;
}

using Triangle = std::array<std::uint32_t, 3>;

std::vector<Triangle> sortedTriangles(const std::vector<std::uint32_t>& indices)
{
    std::vector<Triangle> out;
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        out.push_back({indices[i], indices[i + 1], indices[i + 2]});
    std::sort(out.begin(), out.end());
    return out;
}

struct SplitCase
{
    const char* name;
    int cells;
    float side;
    size_t clusters;        ///< 0: the mesh stays whole
    bool badCorner = false; ///< one index names a vertex past the end
};

std::ostream& operator<<(std::ostream& out, const SplitCase& c)
{
    return out << c.name;
}

class MeshClustersSplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(MeshClustersSplitTest, KeepsEveryTriangleOnceAndBoxesEachSquare)
{
    const SplitCase& c = GetParam();
    Grid g = flatGrid(c.cells, c.side);
    if (c.badCorner)
        g.indices[5] = static_cast<std::uint32_t>(g.vertices.size());
    const std::vector<std::uint32_t> before = g.indices;
    const std::vector<gh::MeshCluster> clusters = gh::MeshClusters::build(g.vertices, g.indices);
    ASSERT_EQ(clusters.size(), c.clusters);
    if (clusters.empty())
    {
        EXPECT_EQ(g.indices, before) << "a mesh that stays whole keeps its order";
        return;
    }
    EXPECT_EQ(sortedTriangles(g.indices), sortedTriangles(before));
    int next = 0;
    for (const gh::MeshCluster& cluster : clusters)
    {
        EXPECT_EQ(cluster.firstIndex, next) << "squares follow one another";
        next += cluster.indexCount;
        for (int i = cluster.firstIndex; i < cluster.firstIndex + cluster.indexCount; ++i)
        {
            const glm::vec3& p = g.vertices[g.indices[static_cast<size_t>(i)]].position;
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, cluster.boundsMin)) &&
                        glm::all(glm::lessThanEqual(p, cluster.boundsMax)))
                << "corner " << i << " outside its square's box";
        }
        const float perAxis = std::sqrt(static_cast<float>(clusters.size()));
        EXPECT_LE(cluster.boundsMax.x - cluster.boundsMin.x, static_cast<float>(c.cells) * c.side / perAxis + c.side);
    }
    EXPECT_EQ(next, static_cast<int>(g.indices.size()));
}

constexpr float kSide = gh::MeshClusters::kCellSide;
constexpr int kMost = gh::MeshClusters::kMaxCellsPerAxis;

INSTANTIATE_TEST_SUITE_P(Meshes, MeshClustersSplitTest,
                         ::testing::Values(
                             // 2 × 31² = 1922 triangles: below the size worth splitting, however wide
                             SplitCase{"fewTriangles", 31, kSide, 0},
                             // 2 × 40² = 3200 triangles, narrower than kMinExtent
                             SplitCase{"narrow", 40, gh::MeshClusters::kMinExtent / 41.0f, 0},
                             // four squares a side
                             SplitCase{"fourSquaresASide", 40, kSide / 10.0f, 16},
                             // far wider: the squares grow so that there are at most kMaxCellsPerAxis a side
                             // a list naming a missing corner is left for the driver to refuse
                             SplitCase{"missingCorner", 40, kSide / 10.0f, 0, true},
                             SplitCase{"capped", 40, kSide* kMost / 10.0f, static_cast<size_t>(kMost* kMost)}),
                         [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A camera at `eye` looking at `target`, 60° high and 16:9, seeing up to 1 km.
glm::mat4 viewProj(const glm::vec3& eye, const glm::vec3& target)
{
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
           glm::lookAt(eye, target, glm::vec3(0, 1, 0));
}

TEST(MeshClustersRunsTest, AViewOfOneCornerDrawsOnlyTheSquaresNearIt)
{
    Grid g = flatGrid(40, kSide / 10.0f); // four squares a side
    const std::vector<gh::MeshCluster> clusters = gh::MeshClusters::build(g.vertices, g.indices);
    ASSERT_EQ(clusters.size(), 16u);
    const int all = static_cast<int>(g.indices.size());
    std::vector<gh::IndexRun> runs;

    // From high above the middle looking straight down at the whole grid: one run of everything.
    const glm::vec3 middle(2.0f * kSide, 0.0f, 2.0f * kSide);
    const gh::Frustum overhead(viewProj(middle + glm::vec3(0, 5.0f * kSide, 0.1f), middle));
    gh::MeshClusters::visibleRuns(clusters, all, glm::mat4(1.0f), overhead, runs);
    ASSERT_EQ(runs.size(), 1u) << "neighbouring squares are joined";
    EXPECT_EQ(runs[0].firstIndex, 0);
    EXPECT_EQ(runs[0].indexCount, all);

    // From outside the corner at the origin, looking away from the grid: nothing.
    gh::MeshClusters::visibleRuns(clusters, all, glm::mat4(1.0f), gh::Frustum(viewProj({-5, 2, -5}, {-50, 2, -50})),
                                  runs);
    EXPECT_TRUE(runs.empty());

    // Low over the middle of the square at that corner, looking straight down: that square alone.
    const glm::vec3 corner(0.5f * kSide, 0.0f, 0.5f * kSide);
    gh::MeshClusters::visibleRuns(clusters, all, glm::mat4(1.0f),
                                  gh::Frustum(viewProj(corner + glm::vec3(0, 0.4f * kSide, 0.1f), corner)), runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].firstIndex, 0);
    EXPECT_EQ(runs[0].indexCount, all / 16);

    // Moved aside by its model matrix, the grid falls out of the overhead view.
    gh::MeshClusters::visibleRuns(clusters, all, glm::translate(glm::mat4(1.0f), glm::vec3(40.0f * kSide, 0, 0)),
                                  overhead, runs);
    EXPECT_TRUE(runs.empty());
}

TEST(MeshClustersRunsTest, AMeshWithoutSquaresIsOneRun)
{
    std::vector<gh::IndexRun> runs{{3, 3}, {9, 3}};
    gh::MeshClusters::visibleRuns({}, 36, glm::mat4(1.0f), gh::Frustum(glm::mat4(1.0f)), runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].firstIndex, 0);
    EXPECT_EQ(runs[0].indexCount, 36);
}

struct BoxCase
{
    const char* name;
    glm::vec3 position; ///< of a 2 m box, the camera at the origin looking along +z
    float stretch;      ///< scale along x
    bool shows;
};

std::ostream& operator<<(std::ostream& out, const BoxCase& c)
{
    return out << c.name;
}

class FrustumTest : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(FrustumTest, ABoxShowsUnlessWhollyOutsideOnePlane)
{
    const BoxCase& c = GetParam();
    const gh::Frustum frustum(viewProj({0, 0, 0}, {0, 0, 1}));
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), c.position), glm::vec3(c.stretch, 1, 1));
    EXPECT_EQ(frustum.mayShow(glm::vec3(-1.0f), glm::vec3(1.0f), model), c.shows);
}

INSTANTIATE_TEST_SUITE_P(Boxes, FrustumTest,
                         ::testing::Values(BoxCase{"ahead", {0, 0, 10}, 1, true},
                                           BoxCase{"behind", {0, 0, -10}, 1, false},
                                           BoxCase{"aroundTheEye", {0, 0, 0.5f}, 1, true},
                                           BoxCase{"pastTheFarPlane", {0, 0, 1002}, 1, false},
                                           BoxCase{"above", {0, 12, 10}, 1, false},
                                           // the side edge of the view at 11 m is 11 · tan(30°) · 16/9 ≈ 11.3 m out
                                           BoxCase{"besideTheView", {-25, 0, 10}, 1, false},
                                           // stretched 20 times along x, the same box reaches 5 m from the middle
                                           BoxCase{"stretchedIntoTheView", {-25, 0, 10}, 20, true}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

} // namespace
