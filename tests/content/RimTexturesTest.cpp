// The rim faces the showroom offers: each design answers to its own name, differs from the others, and
// no other name makes a rim.
#include "content/RimTextures.h"

#include "platform/render/Texture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{

TEST(RimTextures, EachDesignIsItsOwnSquarePicture)
{
    std::set<std::vector<std::uint8_t>> designs;
    for (int design = 1; design <= RimTextures::kDesigns; ++design)
    {
        const std::string name = "textures/rim" + std::to_string(design);
        const auto texture = RimTextures::make(name);
        ASSERT_TRUE(texture) << name;
        EXPECT_EQ(texture->width(), 128) << name;
        EXPECT_EQ(texture->height(), 128) << name;
        designs.insert(texture->pixels());
    }
    EXPECT_EQ(designs.size(), static_cast<size_t>(RimTextures::kDesigns)) << "two designs paint the same rim";
}

TEST(RimTextures, OtherNamesMakeNoRim)
{
    for (const char* name : {"textures/rim0", "textures/rim7", "textures/rim10", "textures/rim", "textures/rimA",
                             "textures/asphalt", "rim1", "textures/rim1.png", ""})
        EXPECT_FALSE(RimTextures::make(name)) << "'" << name << "'";
}

} // namespace
