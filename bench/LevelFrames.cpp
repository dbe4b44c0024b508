// The headless cost of one frame of each level, with the chosen truck driving (its autopilot on the
// circuits, the accelerator held in the open world and the slalom), at quality Ultra.
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "progress/SaveState.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

const char* const kScenes[] = {"Menu",  "OpenWorld", "Slalom", "Race1", "Race2",     "Race3",    "Race4",
                               "Race5", "Race6",     "Race7",  "Race8", "Practice1", "Practice2"};

void BM_LevelFrame(benchmark::State& state)
{
    const std::string scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    gh::Options options = benchOptions("level_" + scene, false);
    options.truck = 5;
    SaveState::settingsbutton = 2;
    {
        gh::GameApp app(options, gameHooks());
        if (!app.start())
        {
            state.SkipWithError("the game did not start");
            return;
        }
        gh::Engine& engine = app.engine();
        engine.log().setEcho(false);
        engine.scenes().loadSceneNow(scene);
        engine.runFrame(gh::Time::kHeadlessFrame);
        driveTheTruck(engine, "Truck5");
        for (int i = 0; i < 300; ++i) // past the start lights, up to speed
            engine.runFrame(gh::Time::kHeadlessFrame);
        for (auto _ : state)
            engine.runFrame(gh::Time::kHeadlessFrame);
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
