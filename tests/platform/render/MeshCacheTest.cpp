/*
 * Stores a small box mesh in an on-disk cache under a key, together with the source file it was
 * built from, and checks when a load hands it back. An entry counts only while its source files
 * and the entry itself are as they were at the store. Given a rebuild function, a load defers
 * reading the triangles, so the entry can still go stale between the load and the first use. Each
 * test starts from a fresh directory holding one source file.
 */
#include "platform/render/MeshCache.h"

#include "platform/render/Mesh.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

struct MeshCacheFiles : ::testing::Test
{
    // The process id keeps test processes running at once out of each other's files. This member
    // stays first because the two below are initialised from it.
    fs::path dir = fs::temp_directory_path() / ("gh_meshcache_" + std::to_string(::getpid()));
    std::string source = (dir / "model.bin").string();
    gh::MeshCache cache{(dir / "cache").string()};
    std::shared_ptr<gh::Mesh> mesh = gh::Mesh::box({1, 2, 3});

    void SetUp() override
    {
        fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // any store looks at the file.
        std::ofstream(source) << "twelve bytes";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(MeshCacheFiles, AStoredMeshComesBackTheSameWhileItsFilesAreUnchanged)
{
    ASSERT_TRUE(cache.store("model#body", *mesh, {source}));
    const auto back = cache.load("model#body");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->vertices().size(), mesh->vertices().size());
    EXPECT_EQ(
        std::memcmp(back->vertices().data(), mesh->vertices().data(), mesh->vertices().size() * sizeof(gh::Vertex)), 0);
    EXPECT_EQ(back->indices(), mesh->indices());
    EXPECT_EQ(back->boundsMin(), mesh->boundsMin());
    EXPECT_EQ(back->boundsMax(), mesh->boundsMax());
    EXPECT_FALSE(cache.load("model#wheel")) << "another key has no entry";
}

TEST_F(MeshCacheFiles, AnEntryIsRefusedWhenItsFilesChangedOrItIsDamaged)
{
    struct Row
    {
        const char* what;
        std::function<void()> spoil;
    };
    // Rewriting changes the length from 12 to 14 bytes, while touching moves only the time. The
    // last row leaves a whole entry with an unchanged source, so only its key can give it away.
    const Row rows[] = {
        {"source rewritten", [&] { std::ofstream(source) << "thirteen bytes"; }},
        {"source touched", [&] { fs::last_write_time(source, fs::last_write_time(source) + std::chrono::seconds(5)); }},
        {"source gone", [&] { fs::remove(source); }},
        {"entry cut short", [&] { fs::resize_file(cache.entryPath("model#body"), 60); }},
        {"entry of another key",
         [&] {
             fs::copy_file(cache.entryPath("other"), cache.entryPath("model#body"),
                           fs::copy_options::overwrite_existing);
         }},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The previous row may have changed or removed the source, so it is written again before
        // storing.
        std::ofstream(source) << "twelve bytes";
        ASSERT_TRUE(cache.store("model#body", *mesh, {source}));
        ASSERT_TRUE(cache.store("other", *mesh, {source}));
        // Shows that the refusal below comes from the spoiling alone.
        ASSERT_TRUE(cache.load("model#body"));
        row.spoil();
        EXPECT_FALSE(cache.load("model#body"));
    }
}

// A mesh from the cache reads its triangles only when they are wanted; an entry that changed or went in the
// meantime has the mesh built again.
TEST_F(MeshCacheFiles, AStoredMeshReadsItsTrianglesWhenWantedAndRebuildsWhenTheEntryWent)
{
    ASSERT_TRUE(cache.store("model#body", *mesh, {source}));
    int rebuilds = 0;
    const auto rebuild = [&]
    {
        ++rebuilds;
        return gh::Mesh::box({4, 4, 4});
    };
    const auto lazy = cache.load("model#body", rebuild);
    ASSERT_TRUE(lazy);
    // Must come before indices(), which reads the triangles in; the bounds are there without them.
    EXPECT_FALSE(lazy->filled());
    EXPECT_EQ(lazy->boundsMax(), mesh->boundsMax());
    EXPECT_EQ(lazy->indices(), mesh->indices());
    EXPECT_EQ(rebuilds, 0);

    const std::function<void()> spoilers[] = {
        [&] { fs::remove(cache.entryPath("model#body")); },
        [&] { ASSERT_TRUE(cache.store("model#body", *gh::Mesh::sphere(), {source})); },
    };
    for (const auto& spoil : spoilers)
    {
        rebuilds = 0;
        ASSERT_TRUE(cache.store("model#body", *mesh, {source}));
        const auto stale = cache.load("model#body", rebuild);
        ASSERT_TRUE(stale);
        // Spoils the entry after the load but before the first vertices() call, which is when the
        // loss is noticed.
        spoil();
        EXPECT_EQ(stale->vertices().size(), gh::Mesh::box()->vertices().size());
        // A 4 m box has corners at x = ±2, and squaring drops the sign; the stored 1 m wide box
        // would give 0.25.
        EXPECT_FLOAT_EQ(stale->vertices().front().position.x * stale->vertices().front().position.x, 4.0f)
            << "the rebuilt 4 m box";
        // Three vertices() calls above share one rebuild.
        EXPECT_EQ(rebuilds, 1);
    }
}

TEST_F(MeshCacheFiles, NothingIsStoredForAMissingSource)
{
    // One source exists, yet a single missing one refuses the whole store.
    EXPECT_FALSE(cache.store("model#body", *mesh, {source, (dir / "missing.bin").string()}));
    EXPECT_FALSE(cache.load("model#body"));
}

} // namespace
