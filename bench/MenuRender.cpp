// Frame time and draw calls of the menu scene as the player sees it (main screen, garage) at High, drawn
// at 1280 x 720 into an offscreen GL context (llvmpipe when there is no GPU). GEARHAUL_BENCH_ASSETS may
// name another asset folder, to compare two versions of the scene.
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "menu/MenuScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Gl.h"
#include "platform/render/Renderer.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

void BM_MenuRender(benchmark::State& state)
{
    const gh::Options options = benchOptions("menu_render", true);
    {
        gh::GameApp app(options, gameHooks());
        if (!startForBenchmark(state, app))
            return;
        gh::Engine& engine = app.engine();
        engine.scenes().loadSceneNow("Menu");
        engine.runFrame(1.0f / 60.0f);
        gh::Renderer* renderer = findRenderer(engine);
        auto* menu = engine.findComponent<MenuScene>();
        if (!renderer || !menu)
        {
            state.SkipWithError("no renderer or no menu");
            return;
        }
        menu->SetCameraTo(static_cast<int>(state.range(0)));
        for (int i = 0; i < 200; ++i) // past the fade-in
            engine.runFrame(1.0f / 60.0f);
        glFinish();
        for (auto _ : state)
        {
            engine.runFrame(1.0f / 60.0f);
            glFinish();
        }
        state.SetLabel(state.range(0) == 0 ? "main screen" : "garage");
        state.counters["draws"] = renderer->lastDrawCount();
        state.counters["triangles"] = static_cast<double>(renderer->lastTriangleCount());
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_MenuRender)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0)
    ->UseRealTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
