// Frame time of the game's scenes (Menu, the open world, a race, the slalom) at each quality of the game
// (Low, High, Ultra) at 1280 × 720 on this machine's GL (llvmpipe when there is no GPU), through SDL's
// offscreen driver, and of every other level at High. The chosen truck drives for a while first, so the
// view is one a player sees. Besides the wall time, "cpu_ms" is the processor time of the whole process per
// frame (the GL driver's threads included): on a busy machine it moves far less than the wall time.
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "platform/render/Gl.h"
#include "progress/SaveState.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <sys/resource.h>

namespace
{

// Processor time used so far by every thread of this process, seconds.
double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

const char* const kScenes[] = {"Menu",  "OpenWorld", "Race1", "Slalom", "Race2",     "Race3",    "Race4",
                               "Race5", "Race6",     "Race7", "Race8",  "Practice1", "Practice2"};
const char* const kQualities[] = {"Low", "High", "Ultra"};

void BM_RenderFrame(benchmark::State& state)
{
    const std::string scene = kScenes[state.range(0)];
    const int quality = static_cast<int>(state.range(1));
    state.SetLabel(scene + "/" + kQualities[quality]);
    gh::Options options = benchOptions("render_" + scene, true);
    options.choice = 5;
    SaveState::settingsbutton = quality;
    {
        gh::GameApp app(options, gameHooks());
        if (!startForBenchmark(state, app))
            return;
        gh::Engine& engine = app.engine();
        gh::Renderer* renderer = findRenderer(engine);
        if (!renderer || !renderer->drawsWithGpu())
        {
            state.SkipWithError("no GL context");
            return;
        }
        loadThroughMenu(engine, scene);
        driveTheTruck(engine, "Truck5");
        for (int i = 0; i < 150; ++i) // past the start lights, under way
            engine.runFrame(gh::Time::kHeadlessFrame);
        glFinish();
        const double cpuBefore = processCpuSeconds();
        for (auto _ : state)
        {
            engine.runFrame(gh::Time::kHeadlessFrame);
            glFinish();
        }
        const double frames = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
        state.counters["cpu_ms"] = (processCpuSeconds() - cpuBefore) * 1000.0 / frames;
        state.counters["draws"] = renderer->lastDrawCount();
        state.counters["triangles"] = static_cast<double>(renderer->lastTriangleCount());
    }
    std::filesystem::remove_all(options.dataDir);
}

// Real time: the GL driver's own threads do most of the drawing.
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{4, 5, 6, 7, 8, 9, 10, 11, 12}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
