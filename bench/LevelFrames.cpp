// The headless cost of one frame of each level, with the chosen truck driving (its autopilot on the
// circuits, the accelerator held in the open world and the slalom), at quality Ultra.
#include "app/GameSetup.h"
#include "driving/ComputerDriver.h"
#include "platform/core/Scene.h"
#include "platform/ui/FingerActions.h"
#include "progress/SaveState.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace
{

const char* const kScenes[] = {"Menu",  "OpenWorld", "Slalom", "Race1", "Race2",     "Race3",    "Race4",
                               "Race5", "Race6",     "Race7",  "Race8", "Practice1", "Practice2"};

void BM_LevelFrame(benchmark::State& state)
{
    const std::string scene = kScenes[state.range(0)];
    state.SetLabel(scene);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gh_bench_" + std::to_string(::getpid()) + "_" + scene);
    gh::Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.assetDir = GEARHAUL_SOURCE_DIR "/assets";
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
        if (gh::SceneObject* truck = engine.findObject("Truck5"))
        {
            if (auto* driver = truck->getComponent<ComputerDriver>())
                driver->setEnabled(true);
            else if (gh::SceneObject* pedal = engine.findObject("Forward"))
                (void)gh::press(*pedal);
        }
        for (int i = 0; i < 300; ++i) // past the start lights, up to speed
            engine.runFrame(gh::Time::kHeadlessFrame);
        for (auto _ : state)
            engine.runFrame(gh::Time::kHeadlessFrame);
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 12)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
