/*
 * Draws small scenes and 2D overlays through the GL renderer and judges the result by single
 * pixels of the finished picture. A scene test fills the scene with a camera, boxes and settings,
 * calls draw(), and then samples with centre() or at(). Samples are colours on a 0 to 255 scale,
 * and pixel (0, 0) is the bottom left one. Everything a picture depends on must be set before
 * draw(), and a sample must be copied before the next draw() if two pictures are compared. A few
 * tests draw nothing and check how GL strings are classified or how shaders build.
 */
#include "RenderFixture.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Gl.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/internal/GlRenderer.h"

#include <algorithm>

namespace
{

// On the sampled scale this is about (229.5, 25.5, 25.5), a ratio of 9 to 1 between red and the
// other channels, so dimming by light leaves plenty of room above the 3 to 1 that isRed() asks
// for.
const glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};

// Tells the test box from its surroundings by ratio rather than by exact colour, since lighting
// changes the brightness. Unlit red passes with 229.5 against 3 × 25.5 = 76.5; white fails the
// ratio, and black fails the floor of 50, which also keeps noise in near-black pixels from
// counting as red.
bool isRed(const glm::vec3& c)
{
    // Lit by ambient light alone the box's red is dark, but it stays clearly red.
    return c.r > 50.0f && c.r > 3.0f * std::max(c.g, c.b);
}

// ---- The 3D picture --------------------------------------------------------------------------------------

class QualityLevelTest : public RenderFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(QualityLevelTest, DrawsABoxWhereTheCameraLooksAndSkyAround)
{
    quality().setQualityLevel(GetParam());
    addCamera({0, 0, 0}, {0, 0, 1});
    // The box is 1.5 m wide and centred on the view axis, so it covers the middle pixel but stays
    // far from the two corner pixels probed below.
    addBox({0, 0, 6}, glm::vec3(1.5f), kRed);
    draw();
    EXPECT_TRUE(isRed(centre())) << "centre " << centre().r << "," << centre().g << "," << centre().b;
    EXPECT_FALSE(isRed(at(4, 4)));
    EXPECT_FALSE(isRed(at(size.x - 5, size.y - 5)));
}

// Two unlit walls side by side fill the view. At every level, whatever size the picture is drawn at, it
// covers the whole window the right way round: each edge pixel shows the wall in front of it.
TEST_P(QualityLevelTest, ThePictureCoversTheWholeWindowTheRightWayRound)
{
    quality().setQualityLevel(GetParam());
    const glm::vec4 blue{0.1f, 0.2f, 0.9f, 1.0f};
    addCamera({0, 0, 0}, {0, 0, 1});
    // Sizes are full widths: 50 m centred on x = -25 spans -50 to 0, and its neighbour spans 0 to
    // 50, so the walls meet at the middle of the view. Their front faces stand at z = 4.5, and 50
    // m to each side at that distance fills even a very wide window.
    addBox({-25, 0, 5}, {50, 100, 1}, kRed, gh::Shading::Unlit);
    addBox({25, 0, 5}, {50, 100, 1}, blue, gh::Shading::Unlit);
    draw();
    // The walls are unlit, so their pixels must match the material colour itself. A difference
    // below 4 steps in each channel absorbs rounding; red, for example, may lie between 225.5 and
    // 233.5.
    auto near = [](const glm::vec3& pixel, const glm::vec4& colour)
    { return glm::all(glm::lessThan(glm::abs(pixel - glm::vec3(colour) * 255.0f), glm::vec3(4.0f))); };
    const int right = size.x - 1, top = size.y - 1;
    // A mirrored picture would show blue at x = 0, and a picture smaller than the window would
    // leave a corner uncovered, so both corners on this side are probed along with points between
    // them.
    for (const glm::ivec2 p :
         {glm::ivec2(0, 0), glm::ivec2(0, top), glm::ivec2(size.x / 4, top), glm::ivec2(0, top / 2)})
        EXPECT_TRUE(near(at(p.x, p.y), kRed)) << "left at " << p.x << "," << p.y;
    for (const glm::ivec2 p :
         {glm::ivec2(right, 0), glm::ivec2(right, top), glm::ivec2(right - size.x / 4, 0), glm::ivec2(right, top / 2)})
        EXPECT_TRUE(near(at(p.x, p.y), blue)) << "right at " << p.x << "," << p.y;
}

// The last argument turns the level into the end of the test's name. GoogleTest wants these names
// unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Presets, QualityLevelTest, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == 0 ? "Low" : info.param == 1 ? "High" : "Ultra");
                         });

TEST(ShaderDialectTest, TheContextsVersionTellsTheDialect)
{
    // An ES context reports a version string that starts with "OpenGL ES", while a desktop one
    // starts with the number itself. The number must not decide: 3.0 and 3.2 under ES give GLSL ES
    // 3.00, while 3.3.0 and 4.5 on the desktop give GLSL 3.30.
    const std::pair<const char*, gh::ShaderDialect> cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", gh::ShaderDialect::GlslEs300},
        {"OpenGL ES 3.0 (ANGLE 2.1)", gh::ShaderDialect::GlslEs300},
        {"4.5 (Core Profile) Mesa 22.3.6", gh::ShaderDialect::Glsl330},
        {"3.3.0 NVIDIA 535.104.05", gh::ShaderDialect::Glsl330},
        {"", gh::ShaderDialect::Glsl330},
    };
    for (const auto& [version, dialect] : cases)
        EXPECT_EQ(gh::GlRenderer::dialectFor(version), dialect) << version;
}

// The "gles." run of these tests draws in a real OpenGL ES context, and the desktop run in desktop GL.
TEST_F(RenderFixture, TheTestsDrawInTheContextTheirRunAsksFor)
{
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // Only the presence of the variable counts, not its value. The context's own version string
    // and the window's answer are checked separately, so a window that reports one API while the
    // context runs the other fails.
    EXPECT_EQ(version.starts_with("OpenGL ES"), std::getenv("GEARHAUL_GLES") != nullptr) << version;
    EXPECT_EQ(window.gles(), std::getenv("GEARHAUL_GLES") != nullptr);
}

TEST(SoftwareRendererTest, RenderersThatDrawOnTheCpuAreToldByName)
{
    // The telling name can stand anywhere in the string, as ANGLE wraps the driver's name in its
    // own. "LLVM" by itself must not count: the radeonsi row mentions it and is still a hardware
    // renderer.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        // What WebGL's debug-renderer extension answers in Chromium: the driver's name inside ANGLE's.
        {"ANGLE (Mesa/X.org, llvmpipe (LLVM 15.0.6 256 bits), OpenGL ES 3.2)", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(gh::GlRenderer::isSoftwareRenderer(name), software) << name;
}

// The High preset asks for 4× multisampling; on a renderer that draws on the CPU the picture has none.
TEST_F(RenderFixture, TheHighPresetsMultisamplesAreLeftOutOnlyOnASoftwareRenderer)
{
    quality().setQualityLevel(2);
    // Stops here if the preset no longer asks for four samples, since a picture without
    // multisampling would then say nothing about the software rule.
    ASSERT_EQ(quality().preset().antiAliasing, 4);
    addCamera({0, 0, 0}, {0, 0, 1});
    addBox({0, 0, 6}, glm::vec3(1.5f), kRed);
    draw();
    const gh::GlRenderer& gl = *renderer->gl();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on an error, and the name is both classified and printed below, so
    // the test ends here in that case.
    ASSERT_TRUE(name);
    EXPECT_EQ(gl.softwareRendering(), gh::GlRenderer::isSoftwareRenderer(name));
    // The machine running the test decides which branch is checked. On hardware any count above 1
    // passes, so the test doesn't depend on getting exactly the four samples requested.
    if (gl.softwareRendering())
        EXPECT_EQ(gl.pictureSamples(), 0) << name;
    else
        EXPECT_GT(gl.pictureSamples(), 1) << name;
}

TEST_F(RenderFixture, ObjectsRightOfTheCameraShowOnTheRightOfThePicture)
{
    const gh::Camera& camera = addCamera({0, 0, 0}, {0, 0, 1});
    addBox({2, 0, 8}, glm::vec3(1.0f), kRed);
    draw();
    // The box is 1 m deep and centred at z = 8, so z = 7.5 is the middle of the face turned to the
    // camera. The camera projects that point, which ties its own arithmetic to the place where the
    // renderer really draws the box.
    const glm::vec3 onScreen = camera.worldToScreenPoint({2, 0, 7.5f}, glm::vec2(size));
    EXPECT_GT(onScreen.x, size.x * 0.6f);
    EXPECT_TRUE(isRed(at(glm::vec2(onScreen))));
    // The box spans x from 1.5 to 2.5 and so doesn't reach the middle of the view. The pixel
    // mirrored about the centre must therefore be free of it, which rules out a picture that is
    // flipped or drawn twice.
    EXPECT_FALSE(isRed(at(size.x - static_cast<int>(onScreen.x), size.y / 2))) << "nothing at the mirrored place";
}

struct FarClipCase
{
    float farClip;
    bool drawn;
};

class FarClipTest : public RenderFixture, public ::testing::WithParamInterface<FarClipCase>
{
};

TEST_P(FarClipTest, ObjectsBeyondTheFarClipAreNotDrawn)
{
    addCamera({0, 0, 0}, {0, 0, 1}).farClipPlane = GetParam().farClip;
    // With a depth of 8 m the box reaches from z = 46 to 54. A far clip of 40 ends before its
    // front face, while 60 and 170 lie behind its back face, so no case cuts through the box.
    addBox({0, 0, 50}, glm::vec3(8.0f), kRed);
    draw();
    EXPECT_EQ(isRed(centre()), GetParam().drawn) << "far clip " << GetParam().farClip;
}

// The cast to int keeps a decimal point out of the test name, where GoogleTest doesn't allow one:
// 40.0 becomes "farClip40".
INSTANTIATE_TEST_SUITE_P(Distances, FarClipTest,
                         ::testing::Values(FarClipCase{40.0f, false}, FarClipCase{60.0f, true},
                                           FarClipCase{170.0f, true}),
                         [](const auto& info)
                         { return "farClip" + std::to_string(static_cast<int>(info.param.farClip)); });

TEST_F(RenderFixture, FogTintsADistantObjectTowardsTheFogColour)
{
    const glm::vec3 fogColor(0.2f, 0.5f, 0.9f);
    addCamera({0, 0, 0}, {0, 0, 1});
    addBox({0, 0, 80}, glm::vec3(12.0f), kRed, gh::Shading::Unlit);
    gh::RenderSettings& settings = gh::RenderSettings::of(scene());
    settings.fogColor = fogColor;
    settings.fogStart = 10.0f;
    settings.fogEnd = 100.0f;

    // The same scene is drawn twice, with only this switch changed. The first sample is copied
    // into "clear" before the second draw replaces the picture.
    settings.fog = false;
    draw();
    const glm::vec3 clear = centre();
    settings.fog = true;
    draw();
    const glm::vec3 fogged = centre();

    EXPECT_TRUE(isRed(clear));
    // About 75 % of the way to the fog colour at 74 m of a 10 … 100 m fog.
    const glm::vec3 expected = glm::mix(glm::vec3(kRed) * 255.0f, fogColor * 255.0f, 64.0f / 90.0f);
    // The front face stands at 80 - 6 = 74 m, which is 64 of the fog's 90 m or 0.71 of the way.
    // Red then falls from 229.5 towards 51 and lands near 103, and blue climbs from 25.5 towards
    // 229.5 and lands near 171. The margin of 25 allows for a somewhat different fog curve, but
    // the unfogged colour misses by more than 100.
    EXPECT_NEAR(fogged.r, expected.r, 25.0f);
    EXPECT_NEAR(fogged.b, expected.b, 25.0f);
}

struct FogEndCase
{
    const char* name;
    float distance;          ///< of the box's middle, metres ahead
    bool ownHorizon = false; ///< the scene names a horizon colour other than the fog's
    bool drawn;
};

class FogEndTest : public RenderFixture, public ::testing::WithParamInterface<FogEndCase>
{
};

// Past the end of the fog a mesh would be the fog's colour all over, and the sky below the horizon, which
// shows where it is left out, is that colour too: such a mesh is not drawn.
TEST_P(FogEndTest, AMeshWhollyPastTheFogsEndIsLeftOutWhereTheSkyMatchesTheFog)
{
    addCamera({0, 0, 0}, {0, 0, 1});
    // The box is 12 m deep, so its front face is 6 m nearer than its middle: 74 m, 99 m and 144 m
    // for the distances used. With the fog ending at 100 m, the box at 105 m still has a metre
    // inside and must be drawn, though its middle is past the end.
    addBox({0, 0, GetParam().distance}, glm::vec3(12.0f), kRed);
    gh::RenderSettings& settings = gh::RenderSettings::of(scene());
    settings.fog = true;
    settings.fogStart = 10.0f;
    settings.fogEnd = 100.0f;
    // With a horizon colour of its own the sky no longer hides the gap: a mesh in full fog stands
    // out against it as a shape in the fog's colour, so leaving it out would change the picture.
    if (GetParam().ownHorizon)
    {
        settings.horizonSet = true;
        settings.horizonColor = {0.9f, 0.6f, 0.3f};
    }
    draw();
    // The box is the scene's only mesh, so the count is 1 or 0 and shows directly whether it was
    // skipped. A pixel alone couldn't tell, as a fully fogged box has the same colour as the sky.
    EXPECT_EQ(renderer->lastDrawCount(), GetParam().drawn ? 1 : 0);
    if (!GetParam().drawn)
    {
        // Where the box was left out, the level camera sees the sky at the horizon in the middle
        // of the picture. It must match the fog's colour closely, or distant objects would visibly
        // pop in and out.
        const glm::vec3 fog = settings.fogColor * 255.0f;
        EXPECT_NEAR(centre().r, fog.r, 3.0f);
        EXPECT_NEAR(centre().b, fog.b, 3.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(FogEnd, FogEndTest,
                         ::testing::Values(FogEndCase{"inside", 80.0f, false, true},
                                           FogEndCase{"nearFaceInside", 105.0f, false, true},
                                           FogEndCase{"past", 150.0f, false, false},
                                           FogEndCase{"pastUnderOwnHorizon", 150.0f, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShadowCase
{
    gh::ShadowQuality shadows;
    bool shadowed;
};

class ShadowTest : public RenderFixture, public ::testing::WithParamInterface<ShadowCase>
{
};

TEST_P(ShadowTest, ABoxShadowsTheGroundOnlyWhenShadowsAreOn)
{
    quality().setQualityLevel(2);
    // Set after the quality level, so that the case's own shadow setting is the last one given
    // before drawing.
    quality().setShadows(GetParam().shadows);
    gh::RenderSettings& settings = gh::RenderSettings::of(scene());
    settings.sunDirection = {1.0f, -1.0f, 0.0f}; // 45°: the shadow falls 1 m to +x per metre of height
    const gh::Camera& camera = addCamera({0, 7, 0}, {1.5f, 0, 10});
    gh::SceneObject& ground = scene().createObject("Ground");
    auto& plane = ground.addComponent<gh::MeshRenderer>();
    plane.mesh = gh::Mesh::plane(60.0f);
    plane.setSharedMaterial(std::make_shared<gh::Material>());
    // The box spans heights 1 to 2 and x from -0.5 to 0.5. Under the 45° sun its shadow on the
    // ground covers x from -0.5 + 1 = 0.5 to 0.5 + 2 = 2.5, so the probe at x = 1.5 falls in its
    // middle and the one at x = -3 stays in the sun.
    addBox({0, 1.5f, 10}, glm::vec3(1.0f), {0.3f, 0.3f, 0.8f, 1.0f});
    draw();
    const glm::vec2 picture(size);
    const glm::vec3 underShadow = at(glm::vec2(camera.worldToScreenPoint({1.5f, 0, 10}, picture)));
    const glm::vec3 inSun = at(glm::vec2(camera.worldToScreenPoint({-3.0f, 0, 10}, picture)));
    // Both probes lie on the same ground at the same z, so dividing one by the other cancels the
    // ground's colour and the strength of the light. A ratio from 0.75 to 0.95 fails either way,
    // so a faint shadow passes as neither on nor off.
    const float ratio = brightness(underShadow) / brightness(inSun);
    if (GetParam().shadowed)
        EXPECT_LT(ratio, 0.75f);
    else
        EXPECT_GT(ratio, 0.95f);
}

INSTANTIATE_TEST_SUITE_P(Settings, ShadowTest,
                         ::testing::Values(ShadowCase{gh::ShadowQuality::Disable, false},
                                           ShadowCase{gh::ShadowQuality::HardOnly, true},
                                           ShadowCase{gh::ShadowQuality::All, true}),
                         [](const auto& info)
                         {
                             return std::string(info.param.shadows == gh::ShadowQuality::Disable    ? "Disable"
                                                : info.param.shadows == gh::ShadowQuality::HardOnly ? "HardOnly"
                                                                                                    : "All");
                         });

// A texture whose left half is red and right half green.
std::shared_ptr<gh::Texture> halves()
{
    std::vector<std::uint8_t> px(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            // Rows of 8 pixels with 4 bytes each: x = 4, y = 1 starts at byte (8 + 4) × 4 = 48.
            // Columns 0 to 3 are red and 4 to 7 green in every row, so moving u by 0.5 swaps the
            // colours.
            std::uint8_t* p = &px[(y * 8 + x) * 4];
            p[0] = x < 4 ? 230 : 20;
            p[1] = x < 4 ? 20 : 230;
            p[2] = 20;
            p[3] = 255;
        }
    auto t = std::make_shared<gh::Texture>(8, 8, std::move(px));
    t->smooth = false;
    return t;
}

TEST_F(RenderFixture, TheTextureOffsetMovesTheTextureOnTheRenderersOwnCopy)
{
    addCamera({0, 0, 0}, {0, 0, 1});
    auto shared = std::make_shared<gh::Material>();
    shared->shading = gh::Shading::Unlit;
    shared->mainTexture = halves();
    // Two quads side by side share the material; only the left one gets its own copy and an offset.
    gh::MeshRenderer& left = addBox({-1.2f, 0, 5}, {2.0f, 2.0f, 0.1f}, kRed);
    gh::MeshRenderer& right = addBox({1.2f, 0, 5}, {2.0f, 2.0f, 0.1f}, kRed);
    left.setSharedMaterial(shared);
    right.setSharedMaterial(shared);
    const gh::Camera& camera = *gh::Camera::current(engine);
    // A point left of each quad's middle: u < 0.5 there on the face that looks at the camera.
    const glm::vec2 picture(window.drawableSize());
    // The left quad spans x from -2.2 to -0.2, so x = -1.7 is a quarter of the way across, at u =
    // 0.25 in the red half. The right quad starts at 0.2 and its probe at 0.7 sits at the same u.
    const glm::vec2 leftProbe(camera.worldToScreenPoint({-1.7f, 0, 4.9f}, picture));
    const glm::vec2 rightProbe(camera.worldToScreenPoint({0.7f, 0, 4.9f}, picture));

    draw();
    const glm::vec3 before = at(leftProbe);
    // Calling material() gives this renderer its own copy before the offset is written. The probe
    // then reads u = 0.25 + 0.5 = 0.75, in the green half.
    left.material().mainTextureOffset = {0.5f, 0.0f};
    draw();
    const glm::vec3 after = at(leftProbe);

    EXPECT_GT(before.r, 150.0f);
    EXPECT_LT(before.g, 60.0f);
    EXPECT_GT(after.g, 150.0f) << "the offset moved the green half under the probe";
    EXPECT_LT(after.r, 60.0f);
    EXPECT_GT(at(rightProbe).r, 150.0f) << "the other renderer keeps the shared material";
    // The pixels show that the right quad didn't move; this also shows that the shared object
    // itself was never written to.
    EXPECT_EQ(shared->mainTextureOffset, glm::vec2(0.0f));
}

TEST_F(RenderFixture, SmokeParticlesAndSkidTrailsAreDrawn)
{
    const gh::Camera& camera = addCamera({0, 3, 0}, {0, 0, 8});
    gh::SceneObject& ground = scene().createObject("Ground");
    auto& plane = ground.addComponent<gh::MeshRenderer>();
    plane.mesh = gh::Mesh::plane(60.0f);
    auto white = std::make_shared<gh::Material>();
    white->shading = gh::Shading::Unlit;
    plane.setSharedMaterial(white);
    gh::SceneObject& wheel = scene().createObject("Wheel");
    auto& smoke = wheel.addComponent<gh::ParticleEmitter>();
    smoke.color = {1.0f, 0.1f, 0.1f, 1.0f};
    smoke.startSize = smoke.endSize = 1.5f;
    auto& trail = wheel.addComponent<gh::TrailRenderer>();
    trail.width = 1.0f;
    trail.color = {0, 0, 0, 0.8f};
    // Steps of 0.5 are exact in floating point, so the loop does reach 12 and adds 17 points. The
    // probe at z = 8 lies in the middle of the strip, away from both ends.
    for (float z = 4.0f; z <= 12.0f; z += 0.5f)
        trail.addPoint({-2.0f, 0, z}, {0, 1, 0});
    // Without drift the puff stays where it is emitted, which is the point projected for the probe
    // below.
    smoke.drift = glm::vec3(0.0f);
    smoke.emit({2.0f, 1.0f, 8.0f}, 1);
    // Puffs fade in over the first eighth of their life, then out.
    for (int i = 0; i < 20; ++i)
        engine.runFrame(1.0f / 60.0f);
    // The 20 frames have moved the clock on by a third of a second, so the puff is past the
    // transparent start of its fade when the picture is taken.
    draw();
    const glm::vec2 picture(size);
    const glm::vec3 puff = at(glm::vec2(camera.worldToScreenPoint({2.0f, 1.0f, 8.0f}, picture)));
    const glm::vec3 skid = at(glm::vec2(camera.worldToScreenPoint({-2.0f, 0, 8.0f}, picture)));
    const glm::vec3 bare = at(glm::vec2(camera.worldToScreenPoint({0.0f, 0, 8.0f}, picture)));
    EXPECT_GT(bare.g, 230.0f);
    EXPECT_GT(puff.r, 150.0f);
    EXPECT_LT(puff.g, 150.0f) << "the puff's red over the white ground";
    // Black at alpha 0.8 leaves 0.2 of the white ground, so a limit of 0.35 leaves some margin and
    // still fails if the trail is missing or much too faint.
    EXPECT_LT(brightness(skid), 0.35f * brightness(bare)) << "the dark trail over the white ground";
}

// ---- The 2D overlay --------------------------------------------------------------------------------------

TEST_F(RenderFixture, AnOverlayQuadIsDrawnInItsColourAtItsPixels)
{
    auto& overlay = *engine.service<gh::Draw2D>();
    gh::Quad2D quad;
    // The quad covers x from 10 to 60 and y from 20 to 50, in pixels counted from the bottom left.
    // Probe (30, 35) is inside, (5, 35) is left of it and (30, 55) is above it.
    quad.min = {10, 20};
    quad.max = {60, 50};
    quad.color = {0.1f, 0.9f, 0.2f, 1.0f};
    overlay.add(quad);
    draw();
    const glm::vec3 inside = at(30, 35);
    // The colour must arrive without any lighting: 0.1, 0.9 and 0.2 times 255 give 25.5, 229.5 and
    // 51.
    EXPECT_NEAR(inside.r, 26, 3);
    EXPECT_NEAR(inside.g, 230, 3);
    EXPECT_NEAR(inside.b, 51, 3);
    EXPECT_LT(brightness(at(5, 35)), 5.0f) << "left of the quad";
    EXPECT_LT(brightness(at(30, 55)), 5.0f) << "above the quad (origin bottom left)";
    EXPECT_TRUE(overlay.quads().empty()) << "the renderer empties the list after drawing";
}

// Quads in drawing order switch between textures and plain colour: each shows its own texture or colour,
// also a texture coming back after another one.
TEST_F(RenderFixture, OverlayQuadsSwitchingTexturesEachShowTheirOwn)
{
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 4; ++i)
            rgba.insert(rgba.end(), {r, g, b, 255});
        return std::make_shared<gh::Texture>(2, 2, std::move(rgba));
    };
    const auto red = solid(230, 20, 20), blue = solid(20, 20, 230);
    // A null texture stands for plain colour. Red returns at the end so that a renderer which
    // keeps the last texture bound, or groups quads by texture in the wrong way, shows a wrong
    // colour.
    const std::shared_ptr<gh::Texture> order[] = {red, blue, nullptr, red};
    auto& overlay = *engine.service<gh::Draw2D>();
    for (int i = 0; i < 4; ++i)
    {
        gh::Quad2D quad;
        // Each quad is 30 pixels wide with a gap of 10 to the next. Quad 2 covers x from 90 to
        // 120, and its probe at 25 + 80 = 105 is the middle, well away from its neighbours.
        quad.min = {10.0f + 40.0f * i, 20};
        quad.max = {40.0f + 40.0f * i, 50};
        quad.texture = order[i];
        // White leaves a texture's colours as they are, while the untextured quad shows this green
        // itself, about (26, 230, 26).
        quad.color = order[i] ? glm::vec4(1.0f) : glm::vec4(0.1f, 0.9f, 0.1f, 1.0f);
        overlay.add(quad);
    }
    draw();
    const glm::vec3 expected[] = {{230, 20, 20}, {20, 20, 230}, {26, 230, 26}, {230, 20, 20}};
    for (int i = 0; i < 4; ++i)
    {
        const glm::vec3 pixel = at(25 + 40 * i, 35);
        EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(pixel - expected[i]), glm::vec3(4.0f))))
            << "quad " << i << ": " << pixel.r << "," << pixel.g << "," << pixel.b;
    }
}

struct AlphaCase
{
    float alpha;
    float expected; ///< grey over black
};

class OverlayAlphaTest : public RenderFixture, public ::testing::WithParamInterface<AlphaCase>
{
};

TEST_P(OverlayAlphaTest, AGroupsAlphaBlendsTheQuadOverThePicture)
{
    // A canvas group multiplies its children's alpha into the quads it hands over; the renderer blends.
    gh::Quad2D quad;
    quad.min = {0, 0};
    quad.max = {100, 100};
    // White at alpha a over the black background gives a × 255, so 0.5 should read about 127.5 and
    // 0 should leave no trace of the quad.
    quad.color = {1, 1, 1, GetParam().alpha};
    quad.texture = std::make_shared<gh::Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    engine.service<gh::Draw2D>()->add(quad);
    draw();
    EXPECT_NEAR(at(50, 50).g, GetParam().expected, 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Alphas, OverlayAlphaTest,
                         ::testing::Values(AlphaCase{1.0f, 255.0f}, AlphaCase{0.5f, 128.0f}, AlphaCase{0.0f, 0.0f}),
                         [](const auto& info)
                         { return "alpha" + std::to_string(static_cast<int>(info.param.alpha * 100)); });

TEST_F(RenderFixture, OverlayTexturesAreTintedAndKeepTheirOrientation)
{
    // Bottom row red, top row blue: texture rows run from the top, v = 0 is the bottom.
    auto texture = std::make_shared<gh::Texture>(1, 2, std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255});
    texture->smooth = false;
    gh::Quad2D quad;
    quad.min = {0, 0};
    quad.max = {80, 80};
    quad.color = {1, 0.5f, 1, 1};
    quad.texture = texture;
    engine.service<gh::Draw2D>()->add(quad);
    draw();
    // Two texture rows stretched over 80 pixels take 40 each, so y = 10 is deep in the bottom row
    // and y = 70 deep in the top one. Were the rows flipped, red and blue would change places.
    EXPECT_GT(at(40, 10).r, 240.0f);
    EXPECT_LT(at(40, 10).b, 10.0f);
    EXPECT_GT(at(40, 70).b, 240.0f);
}

// ---- Shaders ---------------------------------------------------------------------------------------------

TEST_F(RenderFixture, ShadersCompileAndLinkAsBothDialects)
{
    std::string error;
    EXPECT_TRUE(gh::GlRenderer::compileAll(gh::ShaderDialect::Glsl330, error)) << error;
    // Desktop GL compiles GLSL ES 3.00 only with this extension. The skip comes after the desktop
    // dialect was checked, so a failure there is still reported.
    if (!gh::hasGlExtension("GL_ARB_ES3_compatibility"))
        GTEST_SKIP() << "this GL cannot compile GLSL ES 3.00";
    EXPECT_TRUE(gh::GlRenderer::compileAll(gh::ShaderDialect::GlslEs300, error)) << error;
}

TEST_F(RenderFixture, ABrokenShaderReportsItsStageAndDialect)
{
    gh::ShaderProgram program;
    std::string error;
    // The vertex stage is valid and the fragment stage uses an undeclared name, so the report has
    // to blame the second stage and not merely say that the build failed.
    EXPECT_FALSE(program.build("broken", "void main() { gl_Position = vec4(0.0); }",
                               "out vec4 c; void main() { c = undefinedThing; }", gh::ShaderDialect::Glsl330, error));
    EXPECT_NE(error.find("shader 'broken' (GLSL 3.30), fragment stage"), std::string::npos) << error;
}

} // namespace
