/*
 * Checks the geometry that the mesh builders, merging and file loading produce, on the CPU side
 * only. The parameterised tests build one mesh per named case and test its winding and its corner
 * colours, so a new builder needs just one more entry in the case list. The single tests cover
 * height fields, lazy filling, colours and bounds under appending, road width and JSON mesh files.
 * They share two fixed inputs, a small height grid and a bent path, and the expected sizes in the
 * tests follow from those values.
 */
#include "platform/render/Mesh.h"

#include "platform/core/HeightField.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace
{

// Holds a function rather than a finished mesh, so each test builds its own mesh while it runs,
// and a failure in a builder shows under that case's name.
struct MeshCase
{
    const char* name;
    std::function<std::shared_ptr<gh::Mesh>()> make;
};

// GoogleTest prints a parameter through this operator, which gives the case name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const MeshCase& c)
{
    return out << c.name;
}

// Heights are stored row by row with the column running fastest. The slope is straight along x and
// curved along z, so swapped axes would show: column 4 of row 3 is 0.3 · 4 + 0.1 · 9 = 2.1.
gh::HeightField slope()
{
    gh::HeightField f;
    f.columns = 5;
    f.rows = 4;
    f.cellSize = 2.0f;
    for (int k = 0; k < f.rows; ++k)
        for (int i = 0; i < f.columns; ++i)
            f.heights.push_back(0.3f * i + 0.1f * k * k);
    return f;
}

// Four points on flat ground with a 45° turn at each inner point: three segments when open, and
// one more back to the start when closed.
const std::vector<glm::vec3> kBend{{0, 0, 0}, {0, 0, 10}, {6, 0, 16}, {14, 0, 16}};

class MeshWindingTest : public ::testing::TestWithParam<MeshCase>
{
};

// Every triangle's front (cross(b − a, c − a)) must face the way its corners' normals point; the renderer
// culls back faces, so a wrongly wound triangle would vanish.
TEST_P(MeshWindingTest, TrianglesFaceTheirNormals)
{
    const auto mesh = GetParam().make();
    ASSERT_GT(mesh->triangleCount(), 0u);
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    int checked = 0;
    for (size_t t = 0; t < idx.size(); t += 3)
    {
        // The cross product's length is twice the triangle's area and its direction depends on the
        // corner order.
        const glm::vec3 face =
            glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
        // A triangle with no area has no usable direction, so it is passed over.
        if (glm::length(face) < 1e-6f)
            continue;
        // The sum is not normalised, because only the sign of the dot product matters.
        const glm::vec3 normal = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
        ASSERT_GT(glm::dot(face, normal), 0.0f) << "triangle " << t / 3;
        ++checked;
    }
    // Fails if every triangle was skipped above, which would otherwise pass without testing
    // anything.
    EXPECT_GT(checked, 0);
}

// Generated meshes carry no baked shading: every corner's colour is white, also after merging.
TEST_P(MeshWindingTest, CornersAreWhiteUnlessColoured)
{
    const auto mesh = GetParam().make();
    for (const gh::Vertex& v : mesh->vertices())
        ASSERT_EQ(v.color, glm::vec3(1.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Builders, MeshWindingTest,
    ::testing::Values(MeshCase{"box",
                               [] {
                                   return gh::Mesh::box({1, 2, 3});
                               }},
                      MeshCase{"cylinder", [] { return gh::Mesh::cylinder(0.5f, 1.0f, 12); }},
                      MeshCase{"sphere", [] { return gh::Mesh::sphere(1.0f, 12, 8); }},
                      MeshCase{"plane", [] { return gh::Mesh::plane(10.0f, 3); }},
                      MeshCase{"heightField", [] { return gh::Mesh::heightField(slope()); }},
                      MeshCase{"roadStrip", [] { return gh::Mesh::roadStrip(kBend, 6.0f, false); }},
                      MeshCase{"closedRoad", [] { return gh::Mesh::roadStrip(kBend, 6.0f, true); }},
                      MeshCase{"wallStrip", [] { return gh::Mesh::wallStrip(kBend, 1.0f, 0.4f, true); }},
                      MeshCase{"mirroredBox",
                               []
                               {
                                   auto m = std::make_shared<gh::Mesh>();
                                   // Scaling x by −1 turns each triangle's corner order around, so
                                   // append() must reverse the order again for the faces to keep
                                   // matching their normals.
                                   m->append(*gh::Mesh::box(), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
                                   return m;
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshTest, HeightFieldMeshFollowsTheGridHeights)
{
    const gh::HeightField f = slope();
    const auto mesh = gh::Mesh::heightField(f);
    // One vertex per grid point: 5 columns × 4 rows.
    ASSERT_EQ(mesh->vertices().size(), 20u);
    for (const gh::Vertex& v : mesh->vertices())
        EXPECT_NEAR(v.position.y, f.heightAt(v.position.x, v.position.z), 1e-5f);
    // Five columns span four cells of 2 m, so x ends at 8; four rows span three cells, so z ends
    // at 6.
    EXPECT_EQ(mesh->boundsMax().x, 8.0f);
    EXPECT_EQ(mesh->boundsMax().z, 6.0f);
}

// A lazily filled mesh knows its bounds at once and makes its triangles once, when first read; appending
// it to another mesh reads it.
TEST(MeshTest, ALazyMeshMakesItsTrianglesOnceWhenFirstRead)
{
    const auto box = gh::Mesh::box({2, 2, 2});
    int fills = 0;
    // The bounds are given by hand and must match what the filler makes: a 2 m box around the
    // origin. The filler captures by reference, so `box` and `fills` have to outlive the mesh.
    gh::Mesh lazy({-1, -1, -1}, {1, 1, 1},
                  [&](std::vector<gh::Vertex>& vertices, std::vector<std::uint32_t>& indices)
                  {
                      ++fills;
                      vertices = box->vertices();
                      indices = box->indices();
                  });
    EXPECT_EQ(lazy.boundsMax(), glm::vec3(1, 1, 1));
    EXPECT_FALSE(lazy.filled());
    EXPECT_EQ(fills, 0);
    // The count and the vertices are both read here, yet the filler may run only once between
    // them.
    EXPECT_EQ(lazy.triangleCount(), box->triangleCount());
    EXPECT_EQ(lazy.vertices().size(), box->vertices().size());
    EXPECT_TRUE(lazy.filled());
    EXPECT_EQ(fills, 1);

    int otherFills = 0;
    gh::Mesh other({-1, -1, -1}, {1, 1, 1},
                   [&](std::vector<gh::Vertex>& vertices, std::vector<std::uint32_t>& indices)
                   {
                       ++otherFills;
                       vertices = box->vertices();
                       indices = box->indices();
                   });
    gh::Mesh merged;
    merged.append(other, glm::translate(glm::mat4(1.0f), glm::vec3(10, 0, 0)));
    EXPECT_EQ(otherFills, 1);
    EXPECT_EQ(merged.triangleCount(), box->triangleCount());
    // The box's right side at 1, moved by 10.
    EXPECT_FLOAT_EQ(merged.boundsMax().x, 11.0f);

    // Triangles set before any read stay: the filler never runs over them.
    gh::Mesh replaced({-1, -1, -1}, {1, 1, 1},
                      [&](std::vector<gh::Vertex>& vertices, std::vector<std::uint32_t>& indices)
                      {
                          vertices = box->vertices();
                          indices = box->indices();
                      });
    const auto sphere = gh::Mesh::sphere();
    // set() has to count as the fill: otherwise the read of vertices() below would run the filler
    // and put the box in the sphere's place.
    replaced.set(sphere->vertices(), sphere->indices());
    EXPECT_EQ(replaced.vertices().size(), sphere->vertices().size());
}

TEST(MeshTest, AppendKeepsEachCornersColour)
{
    auto dark = gh::Mesh::box();
    std::vector<gh::Vertex> v = dark->vertices();
    for (gh::Vertex& corner : v)
        corner.color = {0.3f, 0.4f, 0.5f};
    dark->set(v, dark->indices());
    gh::Mesh merged;
    merged.append(*gh::Mesh::box());
    merged.append(*dark, glm::translate(glm::mat4(1.0f), {5, 0, 0}));
    ASSERT_EQ(merged.vertices().size(), 2 * v.size());
    // Appended vertices go after those already there, so the first corner is from the white box
    // and the last from the dark one.
    EXPECT_EQ(merged.vertices().front().color, glm::vec3(1.0f));
    EXPECT_EQ(merged.vertices().back().color, glm::vec3(0.3f, 0.4f, 0.5f));
}

// Appending grows the box by the appended corners only; it must end as the box of all the corners, whatever
// the order of the pieces, an empty piece among them, and a start from an empty mesh.
TEST(MeshTest, AppendedBoundsAreTheBoxOfEveryCorner)
{
    const glm::mat4 far = glm::translate(glm::mat4(1.0f), {-40, 3, 25});
    // The scale applies first and the move after it, so the offset of −6 is not doubled by the y
    // scale.
    const glm::mat4 mirrored = glm::scale(glm::translate(glm::mat4(1.0f), {2, -6, 1}), {-1, 2, 0.5f});
    // A turn tells the box of the turned corners from a looser box drawn around the mesh's turned
    // bounds.
    const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 1, 0));
    const std::vector<std::pair<std::shared_ptr<gh::Mesh>, glm::mat4>> pieces{
        {std::make_shared<gh::Mesh>(), far},  // nothing: the box must not start at its origin
        {gh::Mesh::sphere(2.0f, 8, 5), far},  // far from the origin, so a box kept at 0 would show
        {gh::Mesh::box({1, 4, 2}), mirrored}, // below and mirrored
        {gh::Mesh::cylinder(1.0f, 3.0f, 6), turned},
    };
    gh::Mesh merged;
    for (const auto& [mesh, place] : pieces)
    {
        merged.append(*mesh, place);
        // Built from the merged corners alone, so its bounds are worked out afresh. Comparing
        // after each piece shows which one broke them.
        const gh::Mesh recomputed(merged.vertices(), merged.indices());
        EXPECT_EQ(merged.boundsMin(), recomputed.boundsMin());
        EXPECT_EQ(merged.boundsMax(), recomputed.boundsMax());
    }
    // The mirrored box is 4 high, doubled to 8 and centred at −6, so it reaches −10; the sphere of
    // radius 2 at x = −40 reaches about −42.
    EXPECT_LT(merged.boundsMin().y, -7.0f);
    EXPECT_LT(merged.boundsMin().x, -41.0f);
}

TEST(MeshTest, RoadStripKeepsItsWidthThroughABend)
{
    const auto road = gh::Mesh::roadStrip(kBend, 6.0f, false);
    // Each segment is one quad; its two corners at a shared point lie on the segment's sides, 3 m off the line.
    const auto& v = road->vertices();
    ASSERT_EQ(v.size(), 4u * 3);
    for (size_t q = 0; q < 3; ++q)
    {
        const glm::vec3 a = kBend[q], b = kBend[q + 1];
        const glm::vec3 dir = glm::normalize(b - a);
        for (size_t c = 0; c < 4; ++c)
        {
            const glm::vec3 p = v[q * 4 + c].position - a;
            // Taking away the part along the segment leaves the distance to its endless line. A
            // mitred corner at a 45° bend is 3 / cos 22.5° ≈ 3.25 m from the shared point, yet
            // still 3 m from the line.
            const float off = glm::length(p - dir * glm::dot(p, dir));
            EXPECT_NEAR(off, 3.0f, 0.01f) << "segment " << q << " corner " << c;
        }
    }
}

TEST(MeshTest, MeshFileReadsTrianglesAndNamesItsErrors)
{
    namespace fs = std::filesystem;
    // The process number keeps test programs running at the same time out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("gh_mesh_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto write = [&](const char* name, const char* text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is handed to the loader.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    std::string error;
    const auto good =
        gh::Mesh::loadFile(write("tri.json", R"({"positions": [0,0,0, 0,0,1, 1,0,0], "indices": [0,1,2]})"), error);
    ASSERT_TRUE(good) << error;
    EXPECT_EQ(good->triangleCount(), 1u);
    // The edges (0,0,1) and (1,0,0) have the cross product (0,1,0), so the made normal points
    // straight up.
    EXPECT_NEAR(good->vertices()[0].normal.y, 1.0f, 1e-5f) << "normals made from the triangle when not given";
    const auto coloured = gh::Mesh::loadFile(
        write("col.json", R"({"positions": [0,0,0, 0,0,1, 1,0,0], "colors": [0.5,0.5,0.5, 1,1,1, 1,1,1],
                              "indices": [0,1,2]})"),
        error);
    ASSERT_TRUE(coloured) << error;
    EXPECT_EQ(coloured->vertices()[0].color, glm::vec3(0.5f));
    EXPECT_EQ(good->vertices()[0].color, glm::vec3(1.0f)) << "white when not given";

    // In order: an index past the last of three vertices, five numbers where groups of three are
    // needed, a missing 'indices' list, and an array at the top level.
    const struct
    {
        const char* text;
        const char* message;
    } bad[] = {
        {R"({"positions": [0,0,0, 0,0,1, 1,0,0], "indices": [0,1,3]})", "index 3 is not a vertex number below 3"},
        {R"({"positions": [0,0,0, 0,0], "indices": []})", "'positions' must be a list of numbers in groups of 3"},
        {R"({"positions": [0,0,0]})", "needs 'positions' and 'indices'"},
        {R"([1, 2])", "not a JSON object"},
    };
    for (const auto& b : bad)
    {
        // Cleared so that a message left from the case before cannot satisfy the checks below.
        error.clear();
        EXPECT_FALSE(gh::Mesh::loadFile(write("bad.json", b.text), error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

} // namespace
