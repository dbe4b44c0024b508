/*
 * Writes small glTF files around one shared triangle and checks what GltfMeshReader makes of them:
 * merged nodes, single parts, vertex colours and refusals. The static read opens a file for one
 * call, while readPart belongs to a reader that is used for several parts and can take a
 * MeshCache. The caching tests therefore change files between calls and control size and
 * modification time, since these decide whether an earlier result is still used. A failed read
 * returns an empty result and puts the reason in the error text.
 */
#include "platform/render/GltfMeshReader.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshCache.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

// A folder with one triangle's buffer (three float positions, three u16 indices) beside the glTF files.
struct GltfFiles : ::testing::Test
{
    // Named after the process only, so tests in one process use the same folder in turn; TearDown
    // removes it before the next SetUp.
    fs::path dir = fs::temp_directory_path() / ("gh_gltf_" + std::to_string(::getpid()));

    void SetUp() override
    {
        // The inner folder is for a glTF file that reaches for a buffer outside its own folder.
        fs::create_directories(dir / "sub");
        // Wound counter-clockwise seen from above: the edges (0, 0, 1) and (1, 0, 0) have the
        // cross product (0, 1, 0), the normal a test expects.
        const float positions[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
        const std::uint16_t indices[] = {0, 1, 2};
        std::ofstream bin(dir / "tri.bin", std::ios::binary);
        // Nine floats and three 16-bit indices make 36 + 6 = 42 bytes, the lengths and offsets
        // that the JSON below states. glTF buffers are little-endian, so writing the memory as it
        // is relies on a little-endian machine.
        bin.write(reinterpret_cast<const char*>(positions), sizeof positions);
        bin.write(reinterpret_cast<const char*>(indices), sizeof indices);
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file whose nodes all draw the triangle: "cab" at x = 10 holds "mirror" (1 m higher), "bed" at x = −10.
    std::string write(const std::string& name, const std::string& extra = "", const std::string& uri = "tri.bin",
                      int indexCount = 3)
    {
        // Extra nodes begin at index 3, and the scene lists that node as a root only when there is
        // one. The index count goes into the accessor alone; the buffer keeps its three indices.
        const std::string text = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 2)" +
                                 std::string(extra.empty() ? "" : ", 3") + R"(]}],
          "nodes": [{"name": "cab", "mesh": 0, "translation": [10, 0, 0], "children": [1]},
                    {"name": "mirror", "mesh": 0, "translation": [0, 1, 0]},
                    {"name": "bed", "mesh": 0, "translation": [-10, 0, 0]})" +
                                 extra + R"(],
          "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
          "buffers": [{"uri": ")" +
                                 uri + R"(", "byteLength": 42}],
          "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
          "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,0,1]},
                        {"bufferView": 1, "componentType": 5123, "count": )" +
                                 std::to_string(indexCount) + R"(, "type": "SCALAR"}]})";
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
};

TEST_F(GltfFiles, NodesAreMergedWithTheirTransformsAndPartsPickNodes)
{
    const std::string path = write("truck.gltf");
    struct Row
    {
        const char* part;
        size_t triangles;
        float minX, maxX, maxY;
    };
    // The cab spans x 10 to 11 and the bed -10 to -9. The mirror gets x from the cab and adds 1 in
    // y, so a maximum y of 1 shows that it is included.
    const Row rows[] = {
        {"", 3, -10, 11, 1},      // the whole scene: the child inherits its parent's place
        {"cab", 2, 10, 11, 1},    // a part takes its node and the node's children
        {"mirror", 1, 10, 11, 1}, // a child alone keeps its parent's transform
        {"bed", 1, -10, -9, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.part);
        std::string error;
        const auto mesh = gh::GltfMeshReader::read(path, row.part, error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_EQ(mesh->triangleCount(), row.triangles);
        EXPECT_FLOAT_EQ(mesh->boundsMin().x, row.minX);
        EXPECT_FLOAT_EQ(mesh->boundsMax().x, row.maxX);
        EXPECT_FLOAT_EQ(mesh->boundsMax().y, row.maxY);
        // No normals in the file: each face gets its own, facing up for this counter-clockwise triangle.
        EXPECT_NEAR(mesh->vertices()[0].normal.y, 1.0f, 1e-5f);
    }
}

TEST_F(GltfFiles, BadFilesAreRefusedNamingTheFileAndTheFault)
{
    fs::create_directories(dir / "elsewhere");
    // The buffer really exists at the forbidden place, so the refusal is about where it lies and
    // not about a missing file.
    fs::copy_file(dir / "tri.bin", dir / "elsewhere" / "tri.bin");
    struct Row
    {
        std::string path;
        const char* part;
        const char* message;
    };
    // In loop.gltf node 3 is its own child, and the depth limit ends the walk. badNode.gltf names
    // child 99 of a file with four nodes. short.gltf declares two indices, which make no triangle.
    const Row rows[] = {
        {(dir / "missing.gltf").string(), "", "missing.gltf"},
        {write("noPart.gltf"), "wheel", "no node named 'wheel' holds a mesh"},
        {write("loop.gltf", R"(, {"name": "x", "children": [3]})"), "", "nested deeper than 64 levels"},
        {write("badNode.gltf", R"(, {"name": "x", "children": [99]})"), "", "node index is out of range"},
        {write("short.gltf", "", "tri.bin", 2), "", "multiple of 3 indices"},
        {write("sub/outside.gltf", "", "../elsewhere/tri.bin"), "", "outside the mesh's folder"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.path);
        std::string error;
        EXPECT_FALSE(gh::GltfMeshReader::read(row.path, row.part, error));
        EXPECT_NE(error.find(row.message), std::string::npos) << error;
        EXPECT_NE(error.find("mesh '" + row.path + "'"), std::string::npos) << error;
    }
}

// A part read once is stored in the cache, and a later reader takes it from there until the file or its
// buffer changes.
TEST_F(GltfFiles, ACacheGivesBackAPartUntilItsFilesChange)
{
    const std::string path = write("truck.gltf");
    const gh::MeshCache cache((dir / "cache").string());
    std::string error;
    // Each call uses a new reader, so nothing read earlier is left in memory and only the cache
    // can carry a result over.
    const auto first = gh::GltfMeshReader().readPart(path, "cab", error, &cache);
    ASSERT_TRUE(first) << error;
    ASSERT_TRUE(cache.load(path + "#cab")) << "the part was stored";

    // The stored entry is what a new reader gets, even with the glTF file unreadable as it stands.
    const std::string entry = cache.entryPath(path + "#cab");
    // Taken before the file is overwritten. Blanks of the same length with the old time put back
    // make the file look unchanged, so only a stored entry can answer: blanks do not parse as
    // glTF.
    const auto stamp = fs::last_write_time(path);
    const auto size = fs::file_size(path);
    std::string text(size, ' ');
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(path, stamp);
    const auto cached = gh::GltfMeshReader().readPart(path, "cab", error, &cache);
    ASSERT_TRUE(cached) << error;
    EXPECT_EQ(cached->triangleCount(), first->triangleCount());
    EXPECT_EQ(cached->boundsMax(), first->boundsMax());

    // The glTF file as it was, but the buffer moved its triangle: the entry is stale and the files are read
    // again.
    write("truck.gltf");
    // With the same text and the old time, the glTF file gives no reason to read again; that
    // leaves the buffer as the only change.
    fs::last_write_time(path, stamp);
    const float moved[] = {0, 0, 0, 0, 0, 1, 3, 0, 0};
    {
        // Opened for reading and writing so that it is not truncated: only the first 36 bytes
        // change and the indices behind them stay. The inner block closes the file before its time
        // is set.
        std::fstream bin(dir / "tri.bin", std::ios::binary | std::ios::in | std::ios::out);
        bin.write(reinterpret_cast<const char*>(moved), sizeof moved);
    }
    // Moved on by hand, since a write so soon after the first could carry the same time on a
    // coarse file clock.
    fs::last_write_time(dir / "tri.bin", fs::last_write_time(dir / "tri.bin") + std::chrono::seconds(5));
    const auto reread = gh::GltfMeshReader().readPart(path, "cab", error, &cache);
    ASSERT_TRUE(reread) << error;
    // The cab's 10 plus the corner moved to 3. The accessor still declares a maximum of 1, so the
    // bounds must come from the vertices themselves.
    EXPECT_FLOAT_EQ(reread->boundsMax().x, 13.0f);
    EXPECT_TRUE(fs::exists(entry));
}

// A triangle whose first corner has a colour, in three encodings of COLOR_0 (accessors 2, 3 and 4).
std::string writeColoured(const fs::path& dir, int colorAccessor)
{
    const float positions[] = {0, 0, 0, 0, 0, 1, 1, 0, 0};
    // The fourth index is padding: it ends the block at 44, a multiple of 4 as the floats behind
    // it need, where three would end at 42. The accessor counts three, so it is not read.
    const std::uint16_t indices[] = {0, 1, 2, 0};
    const float floats[] = {0.25f, 0.5f, 0.75f, 1, 1, 1, 1, 1, 1};
    // Normalised bytes are divided by 255: 51 gives 0.2 and 102 gives 0.4. The shorts below are
    // divided by 65535, so 39321 gives 0.6.
    const std::uint8_t bytes[] = {51, 102, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    const std::uint16_t shorts[] = {39321, 0, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
    std::ofstream bin(dir / "col.bin", std::ios::binary);
    bin.write(reinterpret_cast<const char*>(positions), sizeof positions); // 0 … 36
    bin.write(reinterpret_cast<const char*>(indices), sizeof indices);     // 36 … 44
    bin.write(reinterpret_cast<const char*>(floats), sizeof floats);       // 44 … 80
    bin.write(reinterpret_cast<const char*>(bytes), sizeof bytes);         // 80 … 92
    bin.write(reinterpret_cast<const char*>(shorts), sizeof shorts);       // 92 … 116
    // A negative number leaves the attribute out, for the file without colours.
    const std::string colour = colorAccessor < 0 ? "" : R"(, "COLOR_0": )" + std::to_string(colorAccessor);
    // Accessors 2 to 4 are the three encodings. Accessor 5 lays two-wide vectors over the
    // positions, only so that it can be refused as a colour.
    const std::string text = R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"name": "tri", "mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0)" +
                             colour + R"(}, "indices": 1}]}],
      "buffers": [{"uri": "col.bin", "byteLength": 116}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6},
                      {"buffer": 0, "byteOffset": 44, "byteLength": 36}, {"buffer": 0, "byteOffset": 80, "byteLength": 12},
                      {"buffer": 0, "byteOffset": 92, "byteLength": 24}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,0,1]},
                    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
                    {"bufferView": 2, "componentType": 5126, "count": 3, "type": "VEC3"},
                    {"bufferView": 3, "componentType": 5121, "normalized": true, "count": 3, "type": "VEC4"},
                    {"bufferView": 4, "componentType": 5123, "normalized": true, "count": 3, "type": "VEC4"},
                    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC2"}]})";
    const fs::path path = dir / ("coloured" + std::to_string(colorAccessor) + ".gltf");
    std::ofstream(path) << text;
    return path.string();
}

TEST_F(GltfFiles, OneReaderReadsThePartsOfAFileAndSeesTheFileChange)
{
    gh::GltfMeshReader reader;
    const std::string path = write("truck.gltf");
    const std::string other = write("other.gltf");
    std::string error;
    struct Row
    {
        const std::string* file;
        const char* part;
        size_t triangles;
    };
    // Goes to another file and back, so a reader that mixed up the parts of two files would return
    // a wrong count.
    const Row rows[] = {{&path, "cab", 2}, {&path, "bed", 1}, {&other, "mirror", 1}, {&path, "", 3}};
    for (const Row& row : rows)
    {
        const auto mesh = reader.readPart(*row.file, row.part, error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_EQ(mesh->triangleCount(), row.triangles) << row.part;
    }
    // The same file rewritten with a fourth node: the reader reads it again.
    write("truck.gltf", R"(, {"name": "trailer", "mesh": 0, "translation": [0, 0, -20]})");
    // The node exists only in the rewritten file, so finding it proves that the earlier contents
    // were dropped.
    const auto trailer = reader.readPart(path, "trailer", error);
    ASSERT_TRUE(trailer) << error;
    EXPECT_FLOAT_EQ(trailer->boundsMin().z, -20.0f);
    // The new node is also a root of the scene, so the whole file has one triangle more than
    // before.
    EXPECT_EQ(reader.readPart(path, "", error)->triangleCount(), 4u);
}

TEST_F(GltfFiles, VertexColoursAreReadFromColor0AndDefaultToWhite)
{
    struct Row
    {
        int accessor;
        glm::vec3 first;
    };
    // Each first colour has unequal channels, except in the row without colours, so swapped
    // channels would show.
    const Row rows[] = {
        {-1, {1, 1, 1}},           // none: white
        {2, {0.25f, 0.5f, 0.75f}}, // float RGB
        {3, {0.2f, 0.4f, 1.0f}},   // normalised unsigned bytes, RGBA (alpha unused)
        {4, {0.6f, 0.0f, 1.0f}},   // normalised unsigned shorts, RGBA
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.accessor);
        std::string error;
        const auto mesh = gh::GltfMeshReader::read(writeColoured(dir, row.accessor), "", error);
        ASSERT_TRUE(mesh) << error;
        const glm::vec3 c = mesh->vertices()[0].color;
        EXPECT_NEAR(c.r, row.first.r, 1e-4f);
        EXPECT_NEAR(c.g, row.first.g, 1e-4f);
        EXPECT_NEAR(c.b, row.first.b, 1e-4f);
        EXPECT_NEAR(mesh->vertices()[2].color.g, 1.0f, 1e-4f) << "the other corners are white";
    }
    std::string error;
    // Refused with an error that names the attribute, not read as white or with a made-up third
    // channel.
    EXPECT_FALSE(gh::GltfMeshReader::read(writeColoured(dir, 5), "", error)) << "a two-wide colour is refused";
    EXPECT_NE(error.find("COLOR_0"), std::string::npos) << error;
}

} // namespace
