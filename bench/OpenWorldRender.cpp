// One drawn frame of the open world as the player first sees it (the truck in the town), at quality
// High and Ultra, with the draw calls and triangles of that frame.
#include "app/GameSetup.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/Renderer.h"
#include "progress/SaveState.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <filesystem>
#include <unistd.h>

namespace
{

gh::Renderer* findRenderer(gh::Engine& engine)
{
    for (gh::EngineSystem* system : engine.systems())
        if (auto* renderer = dynamic_cast<gh::Renderer*>(system))
            return renderer;
    return nullptr;
}

void BM_OpenWorldRender(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0)); // 1 High, 2 Ultra
    state.SetLabel(level == 1 ? "High" : "Ultra");
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gh_bench_world_" + std::to_string(::getpid()));
    gh::Options options;
    options.headless = true;
    options.screenshot = (data / "unused.png").string(); // asks for a GL context
    options.dataDir = data.string();
    options.assetDir = GEARHAUL_SOURCE_DIR "/assets";
    SaveState::settingsbutton = level;
    {
        gh::GameApp app(options, gameHooks());
        if (!app.start())
        {
            state.SkipWithError("the game did not start");
            return;
        }
        gh::Engine& engine = app.engine();
        engine.log().setEcho(false);
        gh::Renderer* renderer = findRenderer(engine);
        if (!renderer)
        {
            state.SkipWithError("no renderer (no GL context)");
            return;
        }
        engine.scenes().loadSceneNow("OpenWorld");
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
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_OpenWorldRender)->DenseRange(1, 2)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
