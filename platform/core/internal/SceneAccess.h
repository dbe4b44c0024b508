#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/core/Scene.h"

#include <cstddef>

namespace gh
{

/// The engine's side of a Scene: its lifecycle and the dispatch of the components' hooks, which only the
/// engine (and the tests) may drive.
struct SceneAccess
{
    /// Wakes the active objects (creation order) and queues their starts.
    static void goLive(Scene& scene) { scene.goLive(); }
    /// Runs start on every component due to start (also those that become due while this runs).
    static void runStarts(Scene& scene) { scene.runStarts(); }
    static void runFixedUpdates(Scene& scene) { scene.runFixedUpdates(); }
    static void runUpdates(Scene& scene) { scene.runUpdates(); }
    static void runLateUpdates(Scene& scene) { scene.runLateUpdates(); }
    /// Carries out the destructions requested during the frame.
    static void flushDestroyed(Scene& scene) { scene.flushDestroyed(); }
    /// Destroys every object now (onDisable / onDestroy), as when the scene is unloaded.
    static void unload(Scene& scene) { scene.unload(); }
    /// Moves an object (a root) and its descendants from `scene` to `target`.
    static void moveObjectTo(Scene& scene, SceneObject& object, Scene& target) { scene.moveObjectTo(object, target); }
    /// Count of components whose per-frame hook runs (for diagnostics and benchmarks).
    [[nodiscard]] static size_t updateListSize(const Scene& scene) { return scene.updateListSize(); }
};

} // namespace gh
