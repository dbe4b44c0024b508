#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/core/AsyncLoad.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneBuild.h"

#include <memory>
#include <string>
#include <utility>

namespace gh
{

/// The engine's side of an AsyncLoad: starting the build, running its slices and handing over the scene,
/// which only the scene manager (and the tests) may do.
struct AsyncLoadAccess
{
    /// Runs `build` to its end on a loader thread (a build with threads only).
    static void startThread(AsyncLoad& load, std::unique_ptr<SceneBuild> build) { load.startThread(std::move(build)); }
    /// Keeps `build` to be run in slices (runSlice) on the calling thread.
    static void startSlices(AsyncLoad& load, std::unique_ptr<SceneBuild> build) { load.startSlices(std::move(build)); }
    /// A sliced load: runs steps of the build until it is built or the budget is spent (at least one step).
    static void runSlice(AsyncLoad& load, const SliceBudget& budget) { load.runSlice(budget); }
    /// True once the build has ended, with a scene or with an error.
    [[nodiscard]] static bool ready(const AsyncLoad& load) { return load.ready(); }
    /// The built scene once ready (empty before; also empty after it was taken or when building failed).
    [[nodiscard]] static std::unique_ptr<Scene> takeScene(AsyncLoad& load) { return load.takeScene(); }
    /// The built scene while it waits to be taken (nullptr before it is built, after it was taken, or when
    /// building failed). Main thread.
    [[nodiscard]] static Scene* builtScene(const AsyncLoad& load) { return load.builtScene(); }
    /// Shutdown: waits for a loader thread, then drops whatever was built.
    static void abandon(AsyncLoad& load) { load.abandon(); }
    /// Returns once the scene is built (or failed): waits for the loader thread, or runs every slice left.
    static void waitUntilBuilt(AsyncLoad& load) { load.waitUntilBuilt(); }
    /// Why the build failed ("" while it has not, or when it built a scene).
    [[nodiscard]] static const std::string& error(const AsyncLoad& load) { return load.error(); }
    /// The new scene is the active one (or the load failed): progress reads 1 from now on.
    static void markDone(AsyncLoad& load) { load.markDone(); }
};

} // namespace gh
