// Which build of the mesh shader a feature set selects.
#include "platform/render/internal/MeshPrograms.h"

#include <gtest/gtest.h>
#include <set>

namespace
{

struct CanonicalCase
{
    const char* name;
    gh::MeshFeatures asked;
    gh::MeshFeatures expected;
};

std::ostream& operator<<(std::ostream& out, const CanonicalCase& c)
{
    return out << c.name;
}

class MeshFeaturesTest : public ::testing::TestWithParam<CanonicalCase>
{
};

TEST_P(MeshFeaturesTest, FeaturesThatCannotShowAreLeftOut)
{
    const CanonicalCase& c = GetParam();
    EXPECT_EQ(c.asked.canonical(), c.expected);
    EXPECT_EQ(c.asked.key(), c.expected.key());
    EXPECT_EQ(c.asked.defines(), c.expected.defines());
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MeshFeaturesTest,
    ::testing::Values(
        // an unlit draw has no light: no shadow, highlight or per-vertex light
        CanonicalCase{"unlit", {3, true, true, true, true, false, true}, {0, true, false, true, true, false, false}},
        // light per vertex has no highlight, keeps its shadows
        CanonicalCase{
            "vertexLit", {1, false, true, false, false, true, true}, {1, false, false, false, false, true, true}},
        // a lit, glossy, shadowed draw keeps everything
        CanonicalCase{"lit", {2, true, true, false, true, true, false}, {2, true, true, false, true, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshFeaturesTest, EachFeatureHasItsDefine)
{
    const std::pair<gh::MeshFeatures, const char*> cases[] = {
        {{0, true}, "#define TEXTURED\n"},
        {{0, false, true}, "#define GLOSSY\n"},
        {{0, false, false, true}, "#define UNLIT\n"},
        {{0, false, false, false, true}, "#define FOG\n"},
        {{0, false, false, false, false, true}, "#define TERRAIN\n"},
        {{0, false, false, false, false, false, true}, "#define VERTEX_LIGHTING\n"},
        {{3}, "#define SHADOW_MODE 3\n"},
    };
    for (const auto& [features, line] : cases)
    {
        EXPECT_NE(features.defines().find(line), std::string::npos) << line;
        EXPECT_EQ(gh::MeshFeatures{}.defines().find(line), std::string::npos) << line;
    }
}

TEST(MeshFeaturesTest, EveryCanonicalSetHasItsOwnKey)
{
    const std::vector<gh::MeshFeatures> all = gh::MeshPrograms::allCanonical();
    std::set<unsigned> keys;
    std::set<std::string> defines;
    for (const gh::MeshFeatures& f : all)
    {
        EXPECT_EQ(f, f.canonical());
        keys.insert(f.key());
        defines.insert(f.defines());
    }
    EXPECT_EQ(keys.size(), all.size());
    EXPECT_EQ(defines.size(), all.size());
    // Unlit: fog × terrain × texture; lit: those × (four shadow modes × (plain, glossy, per vertex)).
    EXPECT_EQ(all.size(), 8u + 8u * 4u * 3u);
}

} // namespace
