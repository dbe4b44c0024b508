#pragma once

#include "platform/core/AsyncLoad.h"

#include <memory>
#include <string>

namespace gh
{

class Engine;
class Scene;
class SceneSource;

/// The loaded scenes: the active scene, the persistent scene that holds objects kept across loads, and
/// the loads requested during a frame (carried out at its end) or running asynchronously: on a loader
/// thread, or without threads in slices at the start of each frame.
class SceneManager
{
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setSource(std::shared_ptr<SceneSource> source) { m_source = std::move(source); }
    [[nodiscard]] SceneSource* source() const { return m_source.get(); }

    [[nodiscard]] Scene& activeScene() const { return *m_active; }
    [[nodiscard]] Scene& persistentScene() const { return *m_persistent; }

    /// Loads the named scene at the end of the current frame (the last request of a frame wins).
    void loadScene(const std::string& name);
    /// Loads the scene at `buildIndex` of the build list at the end of the frame.
    void loadScene(int buildIndex);
    /// Starts building the scene at `buildIndex` on a loader thread, or in slices when threads are off;
    /// see AsyncLoad.
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    /// Whether asynchronous loads run on a loader thread (default: threadsEnabled()) or in slices between
    /// frames. Loads started afterwards follow; a build without threads always slices.
    void setThreaded(bool threaded);
    [[nodiscard]] bool threaded() const { return m_threaded; }
    /// How much of each frame a sliced load may take.
    void setSliceBudget(const SliceBudget& budget) { m_sliceBudget = budget; }
    /// Start of a frame: a sliced load takes its slice.
    void beginFrame();
    /// Builds and activates the named scene now (boot, tests). Throws SceneLoadError.
    void loadSceneNow(const std::string& name);
    /// True while an asynchronous load is running or waiting.
    [[nodiscard]] bool asyncLoadInProgress() const { return static_cast<bool>(m_async); }
    /// Blocks until a running asynchronous load has built its scene (a sliced one runs all its slices).
    /// Headless runs call it before each frame, so that a run takes the same frames whatever the speed of
    /// the loader thread or of the machine.
    void waitForAsyncLoad();

    /// End of frame: destructions, then the requested load or a finished asynchronous one.
    void endOfFrame();
    /// Unloads everything (shutdown).
    void unloadAll();

private:
    friend struct SceneManagerAccess;

    // For the tests, through SceneManagerAccess (internal/SceneManagerAccess.h).
    void activate(std::unique_ptr<Scene> scene);

    void swapIn(std::unique_ptr<Scene> scene);
    /// Gives each system its slice of work on `load`'s built scene; true once none holds the swap.
    [[nodiscard]] bool incomingPrepared(AsyncLoad& load);

    Engine& m_engine;
    std::shared_ptr<SceneSource> m_source;
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::string m_pendingName;
    bool m_pending = false;
    std::shared_ptr<AsyncLoad> m_async;
    bool m_threaded;
    SliceBudget m_sliceBudget;
};

} // namespace gh
