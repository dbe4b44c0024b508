// The menu's per-frame cost while a truck from 3 to 17 is shown (the gold labels refresh every frame),
// and the cost of one showroom step (which saves the progress record).
#include "app/GameSetup.h"
#include "menu/MenuScene.h"
#include "platform/core/Scene.h"
#include "progress/SaveManager.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace
{

struct MenuGame
{
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gh_menu_bench_" + std::to_string(::getpid()));
    std::unique_ptr<gh::GameApp> app;
    MenuScene* menu = nullptr;

    bool start()
    {
        gh::Options options;
        options.headless = true;
        options.dataDir = data.string();
        options.assetDir = GEARHAUL_SOURCE_DIR "/assets";
        app = std::make_unique<gh::GameApp>(options, gameHooks());
        if (!app->start())
            return false;
        app->engine().log().setEcho(false);
        app->engine().scenes().loadSceneNow("Menu");
        app->engine().runFrame(gh::Time::kHeadlessFrame);
        menu = app->engine().findComponent<MenuScene>();
        return menu != nullptr;
    }
    ~MenuGame()
    {
        app.reset();
        std::filesystem::remove_all(data);
    }
};

void BM_MenuFrame(benchmark::State& state)
{
    MenuGame game;
    if (!game.start())
    {
        state.SkipWithError("the menu did not start");
        return;
    }
    for (int i = 0; i < 2; ++i) // truck 3: the gold refresh runs every frame
        game.menu->IncreaseTruckNum();
    for (auto _ : state)
        game.app->engine().runFrame(gh::Time::kHeadlessFrame);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_ShowroomStep(benchmark::State& state)
{
    MenuGame game;
    if (!game.start())
    {
        state.SkipWithError("the menu did not start");
        return;
    }
    bool up = true;
    for (auto _ : state)
    {
        // Stepping changes no stored field; the gold changes so that every save really commits.
        SaveManager::Instance->state->gold += 1;
        if (up)
            game.menu->IncreaseTruckNum();
        else
            game.menu->DecreaseTruckNum();
        up = !up;
    }
}
BENCHMARK(BM_ShowroomStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
