// Start-up of the game in one process, headless: to the menu's first frame (frame 3: the boot scene, the
// frame that asks for the menu and builds it at its end, then the menu's own), beside the bare floor of a
// start (an engine, the preference store opened, a physics world made and stepped once).
#include "BenchGame.h"
#include "app/GameSetup.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/storage/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

void BM_BareStart(benchmark::State& state)
{
    const gh::Options options = benchOptions("bare_start", false);
    std::filesystem::create_directories(options.dataDir);
    for (auto _ : state)
    {
        gh::Engine engine;
        engine.log().setEcho(false);
        std::string error;
        auto store = gh::PreferenceStore::open(options.dataDir, engine.log(), error);
        if (!store)
            state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(store->rawValue("save"));
        engine.activeScene().extension<gh::PhysicsWorld>().step(gh::Time::kHeadlessFrame);
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_BareStart)->Unit(benchmark::kMillisecond);

void BM_StartToFirstMenuFrame(benchmark::State& state)
{
    gh::Options options = benchOptions("start_menu", false);
    options.frames = 3;
    for (auto _ : state)
    {
        gh::GameApp app(options, gameHooks());
        app.engine().log().setEcho(false);
        if (app.run() != 0 || app.engine().activeScene().name() != "Menu")
            state.SkipWithError("the game did not reach the menu in three frames");
    }
    std::filesystem::remove_all(options.dataDir);
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
