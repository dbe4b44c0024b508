// What a renderer that draws on the CPU does differently, and that the picture still shows what it must.
#include "RenderFixture.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/GlRenderer.h"

namespace
{

class SoftwareFrameTest : public RenderFixture, public ::testing::WithParamInterface<int>
{
protected:
    // A lit, white ground plane 60 m wide at y = 0, the camera above it looking down the +z axis.
    void groundUnderSun(const glm::vec3& sunDirection)
    {
        gh::RenderSettings::of(scene()).sunDirection = sunDirection;
        addCamera({0, 4, 0}, {0, 0, 10});
        gh::SceneObject& ground = scene().createObject("Ground");
        auto& plane = ground.addComponent<gh::MeshRenderer>();
        plane.mesh = gh::Mesh::plane(60.0f);
        plane.setSharedMaterial(std::make_shared<gh::Material>());
    }
};

// The sun lights the ground at every level, also where light is worked out per vertex.
TEST_P(SoftwareFrameTest, TheSunOverheadLightsTheGroundMoreThanAGrazingSun)
{
    quality().setQualityLevel(GetParam());
    groundUnderSun({0, -1, 0});
    draw();
    const float overhead = brightness(centre());
    gh::RenderSettings::of(scene()).sunDirection = {0, -0.1f, 1};
    draw();
    const float grazing = brightness(centre());
    EXPECT_GT(grazing, 20.0f) << "the ground is drawn";
    EXPECT_GT(overhead, grazing + 40.0f) << "overhead " << overhead << " grazing " << grazing;
}

// Fog tints a distant object at every level.
TEST_P(SoftwareFrameTest, FogTintsADistantObject)
{
    quality().setQualityLevel(GetParam());
    const glm::vec3 fogColor(0.2f, 0.5f, 0.9f);
    addCamera({0, 0, 0}, {0, 0, 1});
    addBox({0, 0, 80}, glm::vec3(12.0f), {0.9f, 0.1f, 0.1f, 1.0f});
    gh::RenderSettings& settings = gh::RenderSettings::of(scene());
    settings.fogColor = fogColor;
    settings.fogStart = 10.0f;
    settings.fogEnd = 60.0f;
    settings.fog = true;
    draw();
    EXPECT_NEAR(centre().b, 255.0f * fogColor.b, 25.0f) << "past the fog's end the box takes the fog colour";
}

INSTANTIATE_TEST_SUITE_P(Presets, SoftwareFrameTest, ::testing::Values(0, 1, 2));

// Low is drawn at half the window on a CPU renderer (its own scale elsewhere); High, window-sized without
// multisamples there, goes straight into the window.
TEST_F(RenderFixture, ACpuRendererDrawsLowAtHalfSizeAndHighStraightIntoTheWindow)
{
    addCamera({0, 0, 0}, {0, 0, 1});
    addBox({0, 0, 6}, glm::vec3(1.5f), {0.9f, 0.1f, 0.1f, 1.0f});
    const gh::GlRenderer& gl = *renderer->gl();
    quality().setQualityLevel(0);
    draw();
    const float lowScale = gl.softwareRendering() ? 0.5f : quality().preset().resolutionScale;
    EXPECT_EQ(gl.pictureSize(), glm::ivec2(glm::vec2(size) * lowScale + 0.5f));
    EXPECT_FALSE(gl.pictureDrawnDirectly());
    quality().setQualityLevel(2);
    draw();
    EXPECT_EQ(gl.pictureSize(), size);
    if (gl.softwareRendering())
        EXPECT_TRUE(gl.pictureDrawnDirectly()) << "the offscreen window has a depth buffer and no multisamples";
    else
        EXPECT_FALSE(gl.pictureDrawnDirectly()) << "multisampled pictures are drawn offscreen";
}

struct FeatureCase
{
    const char* name;
    int level;
    bool textured;
    float gloss;
    gh::MeshFeatures expected; ///< on a CPU renderer
};

std::ostream& operator<<(std::ostream& out, const FeatureCase& c)
{
    return out << c.name;
}

class DrawFeaturesTest : public RenderFixture, public ::testing::WithParamInterface<FeatureCase>
{
};

TEST_P(DrawFeaturesTest, ADrawUsesOnlyTheShaderPartsItNeeds)
{
    const FeatureCase& c = GetParam();
    if (!renderer->gl()->softwareRendering())
        GTEST_SKIP() << "the cases are those of a CPU renderer";
    quality().setQualityLevel(c.level);
    gh::Material material;
    material.glossiness = c.gloss;
    if (c.textured)
        material.mainTexture = std::make_shared<gh::Texture>(1, 1, std::vector<std::uint8_t>{9, 9, 9, 255});
    gh::MeshDraw d;
    d.material = &material;
    gh::RenderFrame frame;
    frame.preset = quality().preset();
    frame.shadows = gh::ShadowQuality::All;
    EXPECT_EQ(renderer->gl()->featuresOf(frame, d), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, DrawFeaturesTest,
    ::testing::Values(FeatureCase{"plainHigh", 2, false, 0.0f, {3, false, false, false, false, false, false}},
                      FeatureCase{"texturedGlossyHigh", 2, true, 0.5f, {3, true, true, false, false, false, false}},
                      // Low lights per vertex
                      FeatureCase{"texturedLow", 0, true, 0.5f, {3, true, true, false, false, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
