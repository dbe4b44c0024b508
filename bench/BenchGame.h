#pragma once

// What the benchmarks that run the whole game share: its options, its renderer, the way into a level and
// the truck under way.
#include "driving/ComputerDriver.h"
#include "platform/app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"
#include "platform/ui/FingerActions.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Headless options with a data folder of this process named after `tag` (remove it afterwards) and the
// game's assets (GEARHAUL_BENCH_ASSETS names another folder); `gl` asks for an offscreen GL context.
inline gh::Options benchOptions(const std::string& tag, bool gl)
{
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("gh_bench_" + tag + "_" + std::to_string(::getpid()));
    gh::Options options;
    options.headless = true;
    if (gl)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        options.screenshot = (data / "unused.png").string();
    }
    options.dataDir = data.string();
    const char* assets = std::getenv("GEARHAUL_BENCH_ASSETS");
    options.assetDir = assets ? assets : GEARHAUL_SOURCE_DIR "/assets";
    return options;
}

// Starts the game with its log quiet; false, and the benchmark skipped, when it does not start.
inline bool startForBenchmark(benchmark::State& state, gh::GameApp& app)
{
    if (!app.start())
    {
        state.SkipWithError("the game did not start");
        return false;
    }
    app.engine().log().setEcho(false);
    return true;
}

inline gh::Renderer* findRenderer(gh::Engine& engine)
{
    for (gh::EngineSystem* system : engine.systems())
        if (auto* renderer = dynamic_cast<gh::Renderer*>(system))
            return renderer;
    return nullptr;
}

// Opens `scene` as a player reaches it: the menu first, whose start applies the graphics quality chosen in
// SaveState::settingsbutton (engine quality level and shadows), then the scene itself.
inline void loadThroughMenu(gh::Engine& engine, const std::string& scene)
{
    engine.scenes().loadSceneNow("Menu");
    engine.runFrame(gh::Time::kHeadlessFrame);
    if (scene == "Menu")
        return;
    engine.scenes().loadSceneNow(scene);
    engine.runFrame(gh::Time::kHeadlessFrame);
}

// Sets the truck `name` going: its autopilot where it has one (races), else the accelerator held down.
inline void driveTheTruck(gh::Engine& engine, const char* name)
{
    gh::SceneObject* truck = engine.findObject(name);
    if (!truck)
        return;
    if (auto* driver = truck->getComponent<ComputerDriver>())
        driver->setEnabled(true);
    else if (gh::SceneObject* pedal = engine.findObject("Forward"))
        (void)gh::press(*pedal);
}
