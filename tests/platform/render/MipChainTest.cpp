// Mip levels made on the CPU: their sizes, their box filter, GL's row order, and a texture's cache of them.
#include "platform/render/MipChain.h"

#include "RenderFixture.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/GpuCache.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

struct SizeCase
{
    const char* name;
    int width;
    int height;
    std::vector<glm::ivec2> levels;
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c)
{
    return out << c.name;
}

class MipSizeTest : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P(MipSizeTest, EachLevelHalvesTheOneAboveDownToOneTexel)
{
    const SizeCase& c = GetParam();
    const auto chain = gh::MipChain::build(c.width, c.height, std::vector<std::uint8_t>(c.width * c.height * 4, 7));
    std::vector<glm::ivec2> sizes;
    size_t bytes = 0;
    for (const auto& level : chain->levels())
    {
        sizes.emplace_back(level.width, level.height);
        EXPECT_EQ(level.rgba.size(), static_cast<size_t>(level.width * level.height * 4));
        bytes += level.rgba.size();
    }
    EXPECT_EQ(sizes, c.levels);
    EXPECT_EQ(chain->byteSize(), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, MipSizeTest,
    ::testing::Values(SizeCase{"square", 4, 4, {{4, 4}, {2, 2}, {1, 1}}},
                      SizeCase{"wide", 8, 2, {{8, 2}, {4, 1}, {2, 1}, {1, 1}}}, // the short side stops at 1
                      SizeCase{"odd", 5, 3, {{5, 3}, {2, 1}, {1, 1}}},          // sizes round down
                      SizeCase{"one", 1, 1, {{1, 1}}},                          // nothing to halve
                      SizeCase{"short", 0, 0, {}}),                             // no image, no levels
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A 2 × 2 image, rows from the top: level 0 comes bottom row first, level 1 is the rounded mean.
TEST(MipChainTest, LevelZeroIsFlippedForGlAndTheNextIsTheRoundedMean)
{
    const std::vector<std::uint8_t> rowsFromTop = {10, 0, 0, 255, 20, 0, 0, 255,  // top row
                                                   30, 0, 0, 255, 42, 0, 0, 255}; // bottom row
    const auto chain = gh::MipChain::build(2, 2, rowsFromTop);
    ASSERT_EQ(chain->levels().size(), 2u);
    const std::vector<std::uint8_t> bottomFirst = {30, 0, 0, 255, 42, 0, 0, 255, 10, 0, 0, 255, 20, 0, 0, 255};
    EXPECT_EQ(chain->levels()[0].rgba, bottomFirst);
    EXPECT_EQ(chain->levels()[1].rgba, (std::vector<std::uint8_t>{26, 0, 0, 255})) << "(10+20+30+42)/4 = 25.5";
}

// A side one texel wide has no neighbour to pair with: its texel counts twice.
TEST(MipChainTest, ASideOneTexelWideCountsItsTexelTwice)
{
    const std::vector<std::uint8_t> column = {100, 0, 0, 0, 0, 0, 0, 0}; // 1 × 2: 100 on top, 0 below
    const auto chain = gh::MipChain::build(1, 2, column);
    ASSERT_EQ(chain->levels().size(), 2u);
    EXPECT_EQ(chain->levels()[1].rgba[0], 50) << "(100 + 100 + 0 + 0) / 4";
}

TEST(MipChainTest, ATextureMakesItsLevelsOncePerVersion)
{
    gh::Texture texture(2, 2, std::vector<std::uint8_t>(16, 200));
    const auto first = texture.mipChain();
    EXPECT_EQ(texture.mipChain(), first) << "the same version gives the same levels";
    texture.pixels()[0] = 0;
    texture.markDirty();
    const auto second = texture.mipChain();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->levels()[0].rgba[8], 0) << "the changed texel (top left) is in the new levels";
}

// Uploads ahead of a first draw go a budget at a time: with the smallest budget one texture per call.
TEST_F(RenderFixture, UploadsAheadOfADrawStopOnceTheBudgetIsSpent)
{
    gh::GpuCache cache;
    std::vector<std::shared_ptr<const gh::Texture>> textures;
    for (int i = 0; i < 3; ++i)
        textures.push_back(std::make_shared<gh::Texture>(8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 90)));
    const std::vector<std::shared_ptr<const gh::Mesh>> meshes{gh::Mesh::box()};
    std::vector<bool> done;
    for (int call = 0; call < 4; ++call)
        done.push_back(cache.upload(meshes, textures, 1));
    EXPECT_EQ(done, (std::vector<bool>{false, false, false, true}));
    for (const auto& t : textures)
        EXPECT_TRUE(cache.uploaded(*t));
    EXPECT_TRUE(cache.uploaded(*meshes[0]));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
