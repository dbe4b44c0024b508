// One drawn frame of the open world at quality High and Ultra, with the draw calls and triangles of that
// frame: as the player first sees it (the truck in the town), and from above the town, the farm, the port
// and the pass.
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "levels/TerrainGenerator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "progress/SaveState.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace
{

struct View
{
    const char* name;
    glm::vec3 from; ///< x, metres above the ground, z
    glm::vec3 to;
};

const View kViews[] = {
    {"truck", {}, {}},
    {"town", {-240, 16, 60}, {-300, 4, 130}},
    {"farm", {290, 14, 225}, {325, 4, 290}},
    {"port", {140, 16, -330}, {170, 2, -410}},
    {"pass", {-50, 18, 390}, {40, 10, 520}},
};

// A camera over `view` that outranks the game's own, with its far plane.
void lookFrom(gh::Engine& engine, const View& view)
{
    gh::Scene& scene = engine.activeScene();
    TerrainGenerator* terrain = scene.findComponent<TerrainGenerator>(true);
    const gh::Camera* game = gh::Camera::current(engine);
    auto ground = [&](const glm::vec3& p)
    { return glm::vec3(p.x, p.y + (terrain ? terrain->heightAt(p.x, p.z) : 0.0f), p.z); };
    gh::SceneObject& o = scene.createObject("Bench camera");
    o.transform().setPosition(ground(view.from));
    o.transform().lookAt(ground(view.to));
    auto& camera = o.addComponent<gh::Camera>();
    camera.depth = 100.0f;
    if (game)
        camera.farClipPlane = game->farClipPlane;
}

void BM_OpenWorldRender(benchmark::State& state)
{
    const View& view = kViews[state.range(0)];
    const int level = static_cast<int>(state.range(1)); // 1 High, 2 Ultra
    state.SetLabel(std::string(view.name) + (level == 1 ? " High" : " Ultra"));
    const gh::Options options = benchOptions("world", true);
    SaveState::settingsbutton = level;
    {
        gh::GameApp app(options, gameHooks());
        if (!startForBenchmark(state, app))
            return;
        gh::Engine& engine = app.engine();
        gh::Renderer* renderer = findRenderer(engine);
        if (!renderer)
        {
            state.SkipWithError("no renderer (no GL context)");
            return;
        }
        loadThroughMenu(engine, "OpenWorld");
        if (state.range(0) > 0)
            lookFrom(engine, view);
        for (int i = 0; i < 30; ++i)
            engine.runFrame(gh::Time::kHeadlessFrame);
        glFinish();
        for (auto _ : state)
        {
            engine.runFrame(gh::Time::kHeadlessFrame);
            glFinish();
        }
        state.counters["draws"] = renderer->lastDrawCount();
        state.counters["triangles"] = static_cast<double>(renderer->lastTriangleCount());
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_OpenWorldRender)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}})->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
