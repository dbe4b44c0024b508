// Frame time of a proving-ground-like scene at each quality of the game (Low, High, Ultra) at
// 1280 × 720 on this machine's GL (llvmpipe when there is no GPU), through SDL's offscreen driver.
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/HeightField.h"
#include "platform/core/Scene.h"
#include "platform/reflect/AssetRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/Renderer.h"
#include "platform/render/RoadStrip.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <epoxy/gl.h>

namespace
{

struct Quality
{
    const char* name;
    int level;
    gh::ShadowQuality shadows;
};

// The game's three qualities: engine level and shadows.
constexpr Quality kQualities[] = {
    {"Low", 0, gh::ShadowQuality::Disable},
    {"High", 2, gh::ShadowQuality::Disable},
    {"Ultra", 2, gh::ShadowQuality::All},
};

gh::MeshRenderer& addMesh(gh::Scene& scene, const char* name, std::shared_ptr<gh::Mesh> mesh,
                          std::shared_ptr<gh::Material> material, const glm::vec3& at)
{
    gh::SceneObject& o = scene.createObject(name);
    o.transform().setPosition(at);
    auto& r = o.addComponent<gh::MeshRenderer>();
    r.mesh = std::move(mesh);
    r.setSharedMaterial(std::move(material));
    return r;
}

// Terrain, a closed circuit with walls, ramps and cones, a truck on the road and a chase camera.
void buildProvingGround(gh::Scene& scene, gh::AssetRegistry& assets)
{
    gh::RenderSettings& look = gh::RenderSettings::of(scene);
    look.fog = true;
    look.fogStart = 60.0f;
    look.fogEnd = 300.0f;

    gh::HeightField field;
    field.columns = field.rows = 101;
    field.cellSize = 4.0f;
    for (int k = 0; k < field.rows; ++k)
        for (int i = 0; i < field.columns; ++i)
            field.heights.push_back(3.0f * std::sin(i * 0.13f) * std::cos(k * 0.11f) - 3.0f);
    addMesh(scene, "Terrain", gh::Mesh::heightField(field), assets.get<gh::Material>("materials/grass"),
            {-200, 0, -200});

    std::vector<glm::vec3> loop;
    for (int i = 0; i < 64; ++i)
    {
        const float a = 6.2831853f * i / 64.0f;
        loop.push_back({90.0f * std::cos(a), 0.0f, 60.0f * std::sin(a)});
    }
    addMesh(scene, "Road", gh::Mesh::roadStrip(loop, 10.0f, true), assets.get<gh::Material>("materials/asphalt"), {});
    std::vector<glm::vec3> outer;
    for (const glm::vec3& p : loop)
        outer.push_back(p * 1.08f);
    addMesh(scene, "Wall", gh::Mesh::wallStrip(outer, 1.0f, 0.5f, true), assets.get<gh::Material>("materials/barrier"),
            {});
    for (int i = 0; i < 6; ++i)
        addMesh(scene, "Ramp", gh::Mesh::box({6, 1.2f, 10}), assets.get<gh::Material>("materials/concrete"),
                {-30.0f + 12.0f * i, 0.6f, 0})
            .object()
            .transform()
            .setEulerAngles({-8, 0, 0});
    auto cone = std::make_shared<gh::Material>();
    cone->color = {1.0f, 0.45f, 0.05f, 1.0f};
    for (int i = 0; i < 40; ++i)
        addMesh(scene, "Cone", gh::Mesh::cylinder(0.25f, 0.8f, 12), cone,
                {90.0f * std::cos(i * 0.157f) * 0.9f, 0.4f, 60.0f * std::sin(i * 0.157f) * 0.9f});

    // A truck of the roster: its model's parts and four wheels, each part with its material.
    gh::SceneObject& truck = scene.createObject("Truck");
    truck.transform().setPosition({90, 0.7f, 0});
    auto addPart = [&](gh::SceneObject& parent, const std::string& mesh, const std::string& material)
    {
        gh::SceneObject& part = scene.createObject("Part");
        part.setParent(&parent, false);
        auto& r = part.addComponent<gh::MeshRenderer>();
        r.mesh = assets.get<gh::Mesh>(mesh);
        r.setSharedMaterial(assets.get<gh::Material>(material));
    };
    const std::pair<const char*, const char*> parts[] = {
        {"paint", "materials/truckteal"},    {"trim", "materials/trucktrim"},
        {"chrome", "materials/truckchrome"}, {"glass", "materials/truckglass"},
        {"lights", "materials/trucklights"}, {"taillights", "materials/trucktaillights"},
        {"bed", "materials/truckboxwhite"}};
    for (const auto& [part, material] : parts)
        addPart(truck, std::string("meshes/trucks/truck9.gltf#") + part, material);
    for (int w = 0; w < 4; ++w)
    {
        gh::SceneObject& wheel = scene.createObject("Wheel");
        wheel.setParent(&truck, false);
        wheel.transform().setLocalPosition({w % 2 ? 1.0f : -1.0f, -0.2f, w < 2 ? 1.7f : -1.7f});
        addPart(wheel, "meshes/trucks/wheel.gltf#tyre", "materials/trucktyre");
        addPart(wheel, "meshes/trucks/wheel.gltf#rim", "materials/rim");
    }
    // A chase view from behind and above the truck.
    gh::SceneObject& camera = scene.createObject("Camera");
    camera.transform().setPosition({90, 3.5f, -8});
    camera.transform().lookAt({90, 1.2f, 4});
    camera.addComponent<gh::Camera>().farClipPlane = 370.0f;
}

void BM_RenderFrame(benchmark::State& state)
{
    const Quality& quality = kQualities[state.range(0)];
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    gh::Window window;
    gh::WindowOptions options;
    options.offscreen = true;
    std::string error;
    if (!window.open(options, error))
    {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    gh::Engine engine;
    engine.log().setEcho(false);
    gh::Renderer renderer(true);
    if (!renderer.initialize(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.install(engine);
    renderer.setOutputSize(window.drawableSize());
    gh::AssetRegistry assets(GEARHAUL_SOURCE_DIR "/assets");
    gh::registerRenderAssets(assets);
    buildProvingGround(engine.activeScene(), assets);
    auto& settings = *engine.service<gh::QualitySettings>();
    settings.setQualityLevel(quality.level);
    settings.setShadows(quality.shadows);
    for (int i = 0; i < 5; ++i)
        engine.runFrame(1.0f / 60.0f);
    glFinish();
    for (auto _ : state)
    {
        engine.runFrame(1.0f / 60.0f);
        glFinish();
    }
    state.SetLabel(quality.name);
    state.counters["triangles"] = static_cast<double>(renderer.lastTriangleCount());
    state.counters["draws"] = renderer.lastDrawCount();
    engine.removeSystem(renderer);
    engine.activeScene().unload();
}

BENCHMARK(BM_RenderFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
