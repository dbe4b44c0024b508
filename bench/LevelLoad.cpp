// How long a level load holds up the main thread. Each level is opened from the menu as its loading screen
// does: an asynchronous load by build index with activation held at 0.9, frames running meanwhile at 60 Hz
// (the time left of each frame slept), activation allowed once the scene is built. The quality is the one
// the menu applies from SaveState::settingsbutton (Low, High, Ultra).
//
// Counters (milliseconds):
//   stall_ms        the longest frame from the request until the level has drawn kSettleFrames frames
//   extra_ms        stall_ms less level_frame_ms: the load's own work in its longest frame, over what a frame
//                   of the level costs anyway (on a software renderer an Ultra frame alone may pass 16 ms)
//   load_ms         from the request to the end of the level's first frame (the manual time as well)
//   level_frame_ms  baseline: the median frame of the loaded level afterwards
//   menu_frame_ms   baseline: the median frame of the menu before the request
// BM_LevelLoadStall runs headless with the null renderer, BM_LevelLoadStallGl with an offscreen GL context
// (each frame ends with glFinish, as a window's swap would wait for the picture).
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "platform/core/AsyncLoad.h"
#include "platform/core/SceneSource.h"
#include "platform/render/Gl.h"
#include "progress/SaveState.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

const char* const kLevels[] = {"OpenWorld", "Slalom", "Race1", "Race2", "Race3",     "Race4",
                               "Race5",     "Race6",  "Race7", "Race8", "Practice1", "Practice2"};
const char* const kQualities[] = {"Low", "High", "Ultra"};
constexpr float kHeldProgress = 0.9f;
// Frames of the new level counted in the load: the first frames run its starts and draw it for the first time.
constexpr int kSettleFrames = 10;
constexpr int kBaselineFrames = 30;
constexpr int kMaxFrames = 60 * 60;

double msSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// Runs one frame and returns its length in ms (the main thread's busy time); then sleeps out the rest of
// 1/60 s, as the game's paced loop does, so that the loader thread gets the time a real frame leaves it.
double pacedFrame(gh::Engine& engine, bool gl)
{
    const Clock::time_point start = Clock::now();
    engine.runFrame(gh::Time::kHeadlessFrame);
    if (gl)
        glFinish();
    const double ms = msSince(start);
    const auto due = start + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(static_cast<double>(gh::Time::kHeadlessFrame)));
    std::this_thread::sleep_until(due);
    return ms;
}

struct LoadRun
{
    double stallMs = 0.0;
    double loadMs = 0.0;
    double levelFrameMs = 0.0;
    double menuFrameMs = 0.0;
    bool ok = false;
};

LoadRun loadFromMenu(gh::Engine& engine, const std::string& level, bool gl)
{
    LoadRun run;
    loadThroughMenu(engine, "Menu");
    std::vector<double> menuFrames;
    for (int i = 0; i < kBaselineFrames; ++i)
        menuFrames.push_back(pacedFrame(engine, gl));
    run.menuFrameMs = median(menuFrames);

    const int index = engine.scenes().source()->indexOf(level);
    const Clock::time_point start = Clock::now();
    std::shared_ptr<gh::AsyncLoad> load = engine.scenes().loadSceneAsync(index);
    load->setAllowSceneActivation(false);
    int settled = -1;
    for (int frame = 0; frame < kMaxFrames && settled < kSettleFrames && !engine.quitRequested(); ++frame)
    {
        run.stallMs = std::max(run.stallMs, pacedFrame(engine, gl));
        if (settled >= 0 && ++settled == 1)
            run.loadMs = msSince(start);
        if (load->progress() == kHeldProgress)
            load->setAllowSceneActivation(true);
        if (settled < 0 && load->isDone())
            settled = 0;
    }
    if (settled < kSettleFrames || engine.activeScene().name() != level)
        return run;
    std::vector<double> levelFrames;
    for (int i = 0; i < kBaselineFrames; ++i)
        levelFrames.push_back(pacedFrame(engine, gl));
    run.levelFrameMs = median(levelFrames);
    run.ok = true;
    return run;
}

void loadStall(benchmark::State& state, bool gl)
{
    const std::string level = kLevels[state.range(0)];
    const int quality = static_cast<int>(state.range(1));
    state.SetLabel(level + " " + kQualities[quality] + (gl ? " GL" : " headless"));
    const gh::Options options = benchOptions("load_" + level, gl);
    SaveState::settingsbutton = quality;
    {
        gh::GameApp app(options, gameHooks());
        if (!startForBenchmark(state, app))
            return;
        gh::Engine& engine = app.engine();
        if (gl && !(findRenderer(engine) && findRenderer(engine)->drawsWithGpu()))
        {
            state.SkipWithError("no GL renderer");
            return;
        }
        for (auto _ : state)
        {
            const LoadRun run = loadFromMenu(engine, level, gl);
            if (!run.ok)
            {
                state.SkipWithError(("the level did not load: " + level).c_str());
                break;
            }
            state.SetIterationTime(run.loadMs / 1000.0);
            state.counters["stall_ms"] = run.stallMs;
            state.counters["extra_ms"] = run.stallMs - run.levelFrameMs;
            state.counters["load_ms"] = run.loadMs;
            state.counters["level_frame_ms"] = run.levelFrameMs;
            state.counters["menu_frame_ms"] = run.menuFrameMs;
        }
    }
    std::filesystem::remove_all(options.dataDir);
}

void BM_LevelLoadStall(benchmark::State& state)
{
    loadStall(state, false);
}

void BM_LevelLoadStallGl(benchmark::State& state)
{
    loadStall(state, true);
}

double minimum(const std::vector<double>& v)
{
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_LevelLoadStall)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1, 2}})
    ->Iterations(1)
    ->UseManualTime()
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoadStallGl)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 11, 1), {0, 1, 2}})
    ->Iterations(1)
    ->UseManualTime()
    ->ComputeStatistics("min", minimum)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
