/*
 * Builds scenes from JSON and checks what ends up in memory: materials, settings, cameras,
 * generated meshes and the list of draws the renderer gathers. No pixel is looked at, and the
 * renderers here are created without drawing. The fixture writes asset files into a scratch
 * folder, load() turns a document into the active scene, and loadError() returns the message of
 * one that must be refused. Types, assets and sections have to be registered before the first
 * document is read, which SetUp() does.
 */
#include "content/RimTextures.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneAccess.h"
#include "platform/core/internal/SceneManagerAccess.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/reflect/SceneFileReader.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainMesh.h"
#include "platform/render/Texture.h"

#include <filesystem>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{
namespace fs = std::filesystem;
using gh::Json;

// A scratch asset folder, the render types and assets, and a reader for scenes built from JSON.
struct RenderSceneFixture : ::testing::Test
{
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's folders, which matters because TearDown() deletes the whole
    // folder.
    fs::path dir = fs::temp_directory_path() / ("gh_render_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    gh::TypeRegistry types;
    // Held by pointer because the registry needs the folder and the reader needs both registries,
    // so SetUp() creates them in that order. Members are destroyed in reverse, so the engine goes
    // first, then the reader, then the assets it was built with.
    std::unique_ptr<gh::AssetRegistry> assets;
    std::unique_ptr<gh::SceneFileReader> reader;
    gh::Engine engine;

    void SetUp() override
    {
        // Creates the scratch folder and this one subfolder. A test that writes anywhere else must
        // create that folder itself first.
        fs::create_directories(dir / "materials");
        assets = std::make_unique<gh::AssetRegistry>(dir.string());
        gh::registerRenderTypes(types);
        gh::registerRenderAssets(*assets);
        reader = std::make_unique<gh::SceneFileReader>(types, *assets);
        gh::registerRenderSections(*reader);
        engine.log().setEcho(false);
    }
    void TearDown() override
    {
        // The scene is unloaded while the engine, the registries and the asset folder still exist,
        // and only then are the files removed.
        gh::SceneAccess::unload(engine.scenes().activeScene());
        fs::remove_all(dir);
    }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a following load reads it. The folder must already exist, as opening a file stream
    // doesn't create one.
    void write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }

    gh::Scene& load(const Json& document)
    {
        // The path is only a label for messages; the document comes from memory and no such file
        // is written. A document that can't be built throws here and fails the test, so expected
        // failures go through loadError().
        gh::SceneManagerAccess::activate(engine.scenes(), reader->buildFromJson(engine, document, "scenes/Test.json"));
        return engine.activeScene();
    }

    // The load error of a scene document ("" when it loads).
    std::string loadError(const Json& document)
    {
        // A scene that does build is dropped at once and never becomes the active one, so a loop
        // can try many documents on one engine.
        try
        {
            (void)reader->buildFromJson(engine, document, "scenes/Test.json");
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return "";
    }
};

TEST_F(RenderSceneFixture, ASharedMaterialChangesEveryRendererUntilOneTakesItsOwnCopy)
{
    // The test writes no file for the texture, so "textures/checker" has to come from the
    // registered render assets. Its width of 64 is checked below.
    write("materials/paint.json", R"({"color": [1, 0, 0], "mainTexture": "textures/checker", "glossiness": 0.5})");
    gh::Scene& scene = load(Json::parse(R"({"scene": "Test", "objects": [
        {"id": "a", "name": "A", "components": [{"type": "MeshRenderer", "mesh": "primitives/box", "material": "materials/paint"}]},
        {"id": "b", "name": "B", "components": [{"type": "MeshRenderer", "mesh": "primitives/sphere", "material": "materials/paint"}]}
    ]})"));
    auto* a = scene.findObject("A")->getComponent<gh::MeshRenderer>();
    auto* b = scene.findObject("B")->getComponent<gh::MeshRenderer>();
    // The assertion compares pointers: both objects must hold the very same material, not two
    // equal ones, or the change made through A below couldn't reach B.
    ASSERT_EQ(a->sharedMaterial, b->sharedMaterial);
    ASSERT_TRUE(a->sharedMaterial->mainTexture);
    EXPECT_EQ(a->sharedMaterial->mainTexture->width(), 64);

    a->sharedMaterial->color = {0, 0, 1, 1};
    EXPECT_EQ(b->drawnMaterial()->color, glm::vec4(0, 0, 1, 1));

    // The first use of material() splits A off with a copy, so green goes into that copy. B still
    // draws the shared material, which has been blue since the line before.
    a->material().color = {0, 1, 0, 1};
    EXPECT_EQ(a->drawnMaterial()->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(b->drawnMaterial()->color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(a->drawnMaterial()->mainTexture, b->drawnMaterial()->mainTexture) << "the copy keeps the texture";
}

TEST_F(RenderSceneFixture, BadMaterialsAndMeshesAreLoadErrorsNamingTheField)
{
    write("materials/bad.json", R"({"color": [1, 0]})");
    const struct
    {
        const char* component;
        const char* message;
    } cases[] = {
        {R"({"type": "MeshRenderer", "material": "materials/bad"})",
         "field 'MeshRenderer.material': material 'materials/bad': field 'color': expected 3 or 4 numbers"},
        {R"({"type": "MeshRenderer", "material": "materials/none"})", "cannot open materials/none.json"},
        {R"({"type": "MeshRenderer", "mesh": "primitives/cone"})", "no such primitive"},
        {R"({"type": "RoadStrip", "width": 0})", "width must be above 0"},
    };
    // Each case becomes a document with one object and one component. The message must carry both
    // the cause and the scene's path, so that a mistake deep in a material can be traced back to
    // the scene using it.
    for (const auto& c : cases)
    {
        // The JSON library turns a braced list of pairs that start with a string into an object.
        // Json::array is spelled out where a list is meant, so that "objects" and "components"
        // stay arrays.
        const Json doc = {
            {"scene", "Test"},
            {"objects", Json::array({{{"id", "x"}, {"components", Json::array({Json::parse(c.component)})}}})}};
        const std::string error = loadError(doc);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("scenes/Test.json"), std::string::npos) << error;
    }
}

TEST_F(RenderSceneFixture, TheRenderSectionSetsSkyFogAndSun)
{
    gh::Scene& scene = load(Json::parse(R"({"scene": "Test",
        "render": {"sky": [0.1, 0.2, 0.3], "ambient": [0.5, 0.5, 0.5],
                   "fog": {"color": [0.6, 0.7, 0.8], "start": 40, "end": 200},
                   "sun": {"direction": [0, -1, 1], "intensity": 1.5}},
        "objects": []})"));
    const gh::RenderSettings& s = gh::RenderSettings::of(scene);
    // Exact comparison works here because the same decimal is narrowed to a float on both sides,
    // with no arithmetic in between.
    EXPECT_EQ(s.skyColor, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_TRUE(s.fog) << "a fog object without 'enabled' is on";
    EXPECT_EQ(s.fogColor, glm::vec3(0.6f, 0.7f, 0.8f));
    EXPECT_EQ(s.fogStart, 40.0f);
    EXPECT_EQ(s.fogEnd, 200.0f);
    // The direction is kept as written, with a length of about 1.41, so code that needs a unit
    // vector can't take it from this field unchanged.
    EXPECT_EQ(s.sunDirection, glm::vec3(0, -1, 1));
    EXPECT_EQ(s.sunIntensity, 1.5f);
}

TEST_F(RenderSceneFixture, TheRenderSectionSetsTheHorizonSunDiscAndCloudsAndTheFogFollowsTheHorizon)
{
    gh::Scene& scene = load(Json::parse(R"({"scene": "Test",
        "render": {"sky": [0.1, 0.2, 0.6], "horizon": [0.8, 0.85, 0.9], "fog": {"start": 40, "end": 200},
                   "sun": {"direction": [0, -1, 1], "disc": 3},
                   "clouds": {"cover": 0.6, "color": [0.9, 0.9, 1], "scale": 2, "speed": 0.01}},
        "objects": []})"));
    const gh::RenderSettings& s = gh::RenderSettings::of(scene);
    EXPECT_EQ(s.horizon(), glm::vec3(0.8f, 0.85f, 0.9f));
    // The fog in this document has only a start and an end. Taking the horizon's colour lets
    // distant objects fade into the sky behind them without a visible edge.
    EXPECT_EQ(s.fogColor, s.horizon()) << "a fog without a colour matches the horizon";
    EXPECT_EQ(s.sunDisc, 3.0f);
    EXPECT_EQ(s.cloudCover, 0.6f);
    EXPECT_EQ(s.cloudColor, glm::vec3(0.9f, 0.9f, 1.0f));
    EXPECT_EQ(s.cloudScale, 2.0f);
    EXPECT_EQ(s.cloudSpeed, 0.01f);
}

TEST_F(RenderSceneFixture, BadRenderSectionsNameTheSetting)
{
    // Two cases use short forms: an array for "sun" is its direction, and a bare number for
    // "clouds" is its cover, which is why 2 is reported under render.clouds.cover. Misspelt names
    // are refused as well, so a typing error can't pass as a setting without effect.
    const struct
    {
        const char* section;
        const char* message;
    } cases[] = {
        {R"({"fgo": true})", "field 'render.fgo': unknown setting"},
        {R"({"fog": {"start": 100, "end": 50}})", "field 'render.fog.end': must be beyond fog.start"},
        {R"({"fog": {"color": [1, 1]}})", "field 'render.fog.color': expected an array of 3 numbers"},
        {R"({"sun": [0, 0, 0]})", "field 'render.sun': the sun's direction must not be zero"},
        {R"({"sun": "up"})", "field 'render.sun': expected a direction"},
        {R"({"clouds": 2})", "field 'render.clouds.cover': must lie in 0"},
        {R"({"clouds": {"thickness": 1}})", "field 'render.clouds.thickness': unknown setting"},
        {R"({"horizon": [1, 1]})", "field 'render.horizon': expected an array of 3 numbers"},
    };
    for (const auto& c : cases)
    {
        const Json doc = {{"scene", "Test"}, {"render", Json::parse(c.section)}, {"objects", Json::array()}};
        const std::string error = loadError(doc);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(RenderSceneFixture, TheRunningCameraWithTheHighestDepthDrawsAndTheTaggedOneIsMain)
{
    // The camera with the greatest depth, 9, is on an inactive object, so choosing by depth alone
    // would give the wrong answer. The tag sits on the camera with the lowest depth, which keeps
    // the two lookups apart.
    gh::Scene& scene = load(Json::parse(R"({"scene": "Test", "objects": [
        {"id": "c1", "name": "Low", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 0}]},
        {"id": "c2", "name": "High", "components": [{"type": "Camera", "depth": 5}]},
        {"id": "c3", "name": "Off", "active": false, "components": [{"type": "Camera", "depth": 9}]}
    ]})"));
    gh::Camera* low = scene.findObject("Low")->getComponent<gh::Camera>();
    gh::Camera* high = scene.findObject("High")->getComponent<gh::Camera>();
    EXPECT_EQ(gh::Camera::current(engine), high) << "inactive cameras do not draw";
    EXPECT_EQ(gh::Camera::main(engine), low);
    // With the deeper camera off, the next running one takes over, so both lookups now give the
    // same camera. Once that is off too, both return null, and callers have to expect that.
    scene.findObject("High")->setActive(false);
    EXPECT_EQ(gh::Camera::current(engine), low);
    scene.findObject("Low")->setActive(false);
    EXPECT_EQ(gh::Camera::current(engine), nullptr);
    EXPECT_EQ(gh::Camera::main(engine), nullptr);
}

TEST_F(RenderSceneFixture, CameraRaysAndScreenPointsAgree)
{
    gh::SceneObject& o = engine.activeScene().createObject("Camera");
    o.transform().setPosition({1, 2, 3});
    // Position, pitch and yaw are all set, so a mistake in the order of rotation or a forgotten
    // offset shows up, which it wouldn't with a camera at the origin looking straight ahead.
    o.transform().setEulerAngles({10, 30, 0});
    auto& camera = o.addComponent<gh::Camera>();
    const glm::vec2 picture(640, 360);
    for (const glm::vec2 pixel : {glm::vec2(320, 180), glm::vec2(10, 20), glm::vec2(600, 350)})
    {
        glm::vec3 origin, direction;
        camera.screenPointToRay(pixel, picture, origin, direction);
        // Goes 25 m along the ray and projects that point back. It must land on the starting pixel
        // within 0.05, with a positive z for a point in front of the camera.
        const glm::vec3 back = camera.worldToScreenPoint(origin + direction * 25.0f, picture);
        EXPECT_NEAR(back.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.y, pixel.y, 0.05f);
        EXPECT_GT(back.z, 0.0f);
    }
    glm::vec3 origin, direction;
    camera.screenPointToRay(picture * 0.5f, picture, origin, direction);
    // For unit vectors the product is the cosine of the angle between them, so the tolerance
    // allows less than one degree.
    EXPECT_NEAR(glm::dot(direction, o.transform().forward()), 1.0f, 1e-4f) << "the middle ray looks along +z";
}

TEST_F(RenderSceneFixture, RoadsFollowTheirPathAndTerrainTheScenesGrid)
{
    // The road names its own object as the path, and that object's three children are the points.
    // The circuit stands at x = 100 and the ground at (-50, 0, -50), so world coordinates left in
    // a mesh would spoil the bounds checked below.
    gh::Scene& scene = load(Json::parse(R"({"scene": "Test", "objects": [
        {"id": "circuit", "name": "Circuit", "position": [100, 0, 0],
         "components": [{"type": "RoadStrip", "path": "#circuit", "width": 4, "lift": 0.05}],
         "children": [{"id": "a", "position": [0, 0, 0]}, {"id": "b", "position": [0, 0, 20]},
                      {"id": "c", "position": [10, 0, 30]}]},
        {"id": "ground", "name": "Ground", "position": [-50, 0, -50],
         "components": [{"type": "TerrainMesh", "size": [100, 60], "cellSize": 10, "height": 1, "slope": [0.1, 0]}]}
    ]})"));
    // The document gives this object only a RoadStrip, yet a MeshRenderer with the finished mesh
    // must be there after loading.
    const gh::Mesh& road = *scene.findObject("Circuit")->getComponent<gh::MeshRenderer>()->mesh;
    // Three points in an open line make two segments of two triangles each. A line closed back to
    // its start would have three segments and so 6 triangles.
    EXPECT_EQ(road.triangleCount(), 4u) << "two segments of an open line";
    // Half the width of 4 lies on each side of the first point at x = 0. In world coordinates the
    // edge would be at 98 instead.
    EXPECT_NEAR(road.boundsMin().x, -2.0f, 1e-4f) << "in the road object's own axes";
    EXPECT_NEAR(road.boundsMax().y, 0.05f, 1e-5f);
    const gh::Mesh& terrain = *scene.findObject("Ground")->getComponent<gh::MeshRenderer>()->mesh;
    // Cells share their corners, so each side has one more vertex than cells: 100 / 10 + 1 = 11 by
    // 60 / 10 + 1 = 7, or 77 in all.
    EXPECT_EQ(terrain.vertices().size(), 11u * 7u);
    // The slope adds 0.1 m of height per metre of x to the base height of 1, so the far edge at x
    // = 100 reaches 11.
    EXPECT_NEAR(terrain.boundsMax().y, 1.0f + 0.1f * 100.0f, 1e-4f);
    EXPECT_NEAR(terrain.boundsMax().z, 60.0f, 1e-4f);
}

TEST_F(RenderSceneFixture, TheNullRendererGathersTheSceneAndEmptiesTheOverlay)
{
    gh::Renderer renderer(false);
    renderer.install(engine);
    load(Json::parse(R"({"scene": "Test", "objects": [
        {"id": "cam", "name": "Cam", "components": [{"type": "Camera"}]},
        {"id": "box", "name": "Box", "position": [0, 0, 5],
         "components": [{"type": "MeshRenderer", "mesh": "primitives/box", "material": null}]},
        {"id": "box2", "name": "Box2", "position": [0, 0, 5],
         "components": [{"type": "MeshRenderer", "mesh": "primitives/box"}]}
    ]})"));
    // Box2 also starts without a shared material, and asking for material() gives it one of its
    // own. Box has none at all and must be missing from the gathered frame.
    engine.activeScene().findObject("Box2")->getComponent<gh::MeshRenderer>()->material().color = {1, 0, 0, 1};
    gh::RenderFrame frame;
    renderer.gather(engine, frame);
    EXPECT_TRUE(frame.hasCamera);
    ASSERT_EQ(frame.meshes.size(), 1u) << "a renderer without a material draws nothing";
    EXPECT_EQ(frame.meshes[0].material->color, glm::vec4(1, 0, 0, 1));

    // The overlay list has to be emptied by a frame even when nothing is drawn; otherwise quads
    // added every frame would pile up without end.
    engine.service<gh::Draw2D>()->add(gh::Quad2D{});
    engine.runFrame(1.0f / 60.0f);
    EXPECT_TRUE(engine.service<gh::Draw2D>()->quads().empty());
    // The renderer is a local that dies before the fixture's engine, so it has to be taken out
    // first or the engine would be left with a dangling system.
    engine.removeSystem(renderer);
}

// Draws are sorted by how far the middle of their mesh is: a merged batch placed at the origin whose pieces
// stand 40 m away is behind a box 5 m away, not in front of it.
TEST_F(RenderSceneFixture, ADrawsDistanceIsToTheMiddleOfItsMesh)
{
    gh::Renderer renderer(false);
    renderer.install(engine);
    load(Json::parse(R"({"scene": "Test", "objects": [
        {"id": "cam", "name": "Cam", "components": [{"type": "Camera"}]},
        {"id": "box", "name": "Box", "position": [0, 0, 5],
         "components": [{"type": "MeshRenderer", "mesh": "primitives/box"}]},
        {"id": "batch", "name": "Batch", "components": [{"type": "MeshRenderer"}]}
    ]})"));
    auto far = std::make_shared<gh::Mesh>();
    // The offset goes into the vertices while the object stays at the origin, where the camera is.
    // Measured from the object, the batch would be 0 m away and come before the box at 5 m.
    far->append(*gh::Mesh::box(), glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 40)));
    auto* batch = engine.activeScene().findObject("Batch")->getComponent<gh::MeshRenderer>();
    batch->mesh = far;
    auto plain = std::make_shared<gh::Material>();
    // Both objects share one plain material, because a renderer without a material isn't gathered
    // and the count of two below would fail.
    batch->setSharedMaterial(plain);
    engine.activeScene().findObject("Box")->getComponent<gh::MeshRenderer>()->setSharedMaterial(plain);
    gh::RenderFrame frame;
    renderer.gather(engine, frame);
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_NEAR(frame.meshes[0].distance, 5.0f, 1e-3f);
    EXPECT_NEAR(frame.meshes[1].distance, 40.0f, 1e-3f);
    engine.removeSystem(renderer);
}

TEST_F(RenderSceneFixture, PngTexturesRoundTripAndMissingOnesAreNamed)
{
    fs::create_directories(dir / "textures");
    // Four pixels with alpha 255, 128, 255 and 0. The last keeps the colour 9 under zero alpha, so
    // multiplying colour by alpha anywhere on the way would lose it and fail the comparison.
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 0};
    std::string error;
    ASSERT_TRUE(gh::Window::writePng((dir / "textures/tiny.png").string(), 2, 2, rgba, error)) << error;
    // The asset is asked for without its extension, and the registry has to find the .png file for
    // that name.
    auto texture = assets->get<gh::Texture>("textures/tiny", &error);
    ASSERT_TRUE(texture) << error;
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->pixels(), rgba);

    EXPECT_FALSE(assets->get<gh::Texture>("textures/missing", &error));
    EXPECT_NE(error.find("texture 'textures/missing': no file"), std::string::npos) << error;
    // This file exists but can't be decoded, a different failure from the missing one above. Its
    // message must still name the file.
    write("textures/broken.png", "not a png");
    EXPECT_FALSE(assets->get<gh::Texture>("textures/broken.png", &error));
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

TEST(RenderAssetsTest, TheGamesRimMaterialLoads)
{
    // Uses the game's own asset folder instead of a scratch one, so a mistake in the shipped
    // material file fails here. The macro must expand to a string literal, as it is joined to
    // "/assets" at compile time.
    gh::AssetRegistry assets(GEARHAUL_SOURCE_DIR "/assets");
    gh::registerRenderAssets(assets, RimTextures::make);
    std::string error;
    auto rim = assets.get<gh::Material>("materials/rim", &error);
    ASSERT_TRUE(rim) << error;
    // The material has loaded by now; this also demands that the texture it refers to was found or
    // made.
    EXPECT_TRUE(rim->mainTexture);
}

} // namespace
