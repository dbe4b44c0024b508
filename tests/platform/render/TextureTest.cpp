/*
 * Checks how a texture is loaded from a PNG file and how it reports which texels changed after a
 * given version. The file tests work in a scratch directory made before and removed after each
 * test. The change test keeps one texture in memory and its steps build on each other: take a
 * version, mark changes, ask what changed since.
 */
#include "platform/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

struct TextureFile : ::testing::Test
{
    // The process id in the name keeps test programs running side by side apart, which matters
    // because TearDown removes the whole directory.
    fs::path dir = fs::temp_directory_path() / ("gh_texture_" + std::to_string(::getpid()));

    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(TextureFile, APngKnowsItsSizeAtOnceAndDecodesWhenFirstRead)
{
    // 3 × 2 texels, each byte numbered, so a row or channel out of place shows.
    std::vector<std::uint8_t> rgba(3 * 2 * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(10 + i);
    const std::string path = (dir / "small.png").string();
    ASSERT_NE(stbi_write_png(path.c_str(), 3, 2, 4, rgba.data(), 3 * 4), 0);

    std::string error;
    const auto texture = gh::Texture::loadPng(path, error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    // Must stand before the call to pixels(), which is the read that makes the pixels.
    EXPECT_FALSE(texture->pixelsMade()) << "nothing has read the pixels yet";
    EXPECT_EQ(texture->pixels(), rgba);
    EXPECT_TRUE(texture->pixelsMade());
    EXPECT_TRUE(texture->complete());
}

TEST_F(TextureFile, AMissingFileOrOneWithNoImageIsRefusedNamingIt)
{
    std::ofstream(dir / "text.png") << "not a picture";
    for (const fs::path& file : {dir / "missing.png", dir / "text.png"})
    {
        std::string error;
        EXPECT_FALSE(gh::Texture::loadPng(file.string(), error));
        EXPECT_NE(error.find("texture '" + file.string() + "'"), std::string::npos) << error;
    }
}

// Which texels a copy taken at some version must take again.
TEST(TextureChanges, AreTheRectanglesChangedSinceAVersionOrTheWholeImage)
{
    gh::Texture texture(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 0));
    const unsigned start = texture.version();
    texture.markDirty(gh::TexelRect{4, 2, 3, 5});
    const unsigned afterFirst = texture.version();
    texture.markDirty(gh::TexelRect{10, 1, 2, 2});
    texture.markDirty(gh::TexelRect{60, 30, 10, 10}); // reaches past the corner: clamped
    struct Row
    {
        unsigned since;
        gh::TexelRect expect;
    };
    // From start, the union spans x 4 to 64 and y 1 to 32, since the third rectangle is cut to 4 ×
    // 2 at the corner: 60 × 31. Without the first rectangle the left edge moves to 10 and the
    // width becomes 54.
    const Row rows[] = {
        {start, {4, 1, 60, 31}},
        {afterFirst, {10, 1, 54, 31}},
        {texture.version(), {0, 0, 0, 0}}, // up to date: nothing
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.since);
        const auto rect = texture.changedSince(row.since);
        // An empty rectangle is still a value and means there is nothing to copy; no value at all
        // means the whole image must be taken.
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->x, row.expect.x);
        EXPECT_EQ(rect->y, row.expect.y);
        EXPECT_EQ(rect->width, row.expect.width);
        EXPECT_EQ(rect->height, row.expect.height);
    }
    EXPECT_FALSE(texture.changedSince(texture.version() + 1)) << "a version not made yet";

    const unsigned beforeWhole = texture.version();
    texture.markDirty();
    EXPECT_FALSE(texture.changedSince(beforeWhole)) << "a change of the whole image";
    ASSERT_TRUE(texture.changedSince(texture.version()));

    // Many small changes: the oldest are forgotten, and a copy from before them takes everything.
    const unsigned beforeMany = texture.version();
    for (int i = 0; i < 200; ++i)
        texture.markDirty(gh::TexelRect{i % 64, 0, 1, 1});
    EXPECT_FALSE(texture.changedSince(beforeMany));
    // One version back covers the last mark alone: i = 199, so x = 199 % 64 = 7.
    const auto recent = texture.changedSince(texture.version() - 1);
    ASSERT_TRUE(recent);
    EXPECT_EQ(recent->x, 199 % 64);
    EXPECT_EQ(recent->width, 1);
}

} // namespace
