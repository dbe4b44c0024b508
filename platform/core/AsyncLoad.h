#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace gh
{

class Scene;
class SceneBuild;

/// How much of a frame a sliced load may take: its steps stop once `seconds` have passed, or after
/// `steps` steps when that is above 0 (a count does not depend on the machine's speed: tests).
struct SliceBudget
{
    double seconds = 0.008;
    int steps = 0;
};

/// A scene load that runs on a loader thread, or without threads in slices between frames. Progress rises
/// from 0 toward 0.9 while the scene is built, is exactly 0.9 once it is built while activation is
/// switched off, and the engine swaps it in on the main thread (at the end of a frame) once activation is
/// allowed; then it is done and progress is 1.
class AsyncLoad
{
public:
    AsyncLoad(std::string sceneName, int buildIndex);
    ~AsyncLoad();
    AsyncLoad(const AsyncLoad&) = delete;
    AsyncLoad& operator=(const AsyncLoad&) = delete;

    [[nodiscard]] const std::string& sceneName() const { return m_sceneName; }
    [[nodiscard]] int buildIndex() const { return m_buildIndex; }
    /// 0 … 1; exactly 0.9f while the built scene waits for activation.
    [[nodiscard]] float progress() const;
    /// True once the new scene is the active scene (or the load failed).
    [[nodiscard]] bool isDone() const { return m_done.load(); }
    [[nodiscard]] bool allowSceneActivation() const { return m_allowActivation.load(); }
    void setAllowSceneActivation(bool allow) { m_allowActivation = allow; }
    /// True when the load runs in slices on the main thread rather than on a loader thread.
    [[nodiscard]] bool sliced() const { return m_sliced; }

private:
    friend struct AsyncLoadAccess;

    // Driven by the scene manager through AsyncLoadAccess (internal/AsyncLoadAccess.h).
    void startThread(std::unique_ptr<SceneBuild> build);
    void startSlices(std::unique_ptr<SceneBuild> build);
    void runSlice(const SliceBudget& budget);
    [[nodiscard]] bool ready() const { return m_ready.load(); }
    [[nodiscard]] std::unique_ptr<Scene> takeScene();
    [[nodiscard]] Scene* builtScene() const { return m_ready.load() ? m_scene.get() : nullptr; }
    void abandon();
    void waitUntilBuilt();
    [[nodiscard]] const std::string& error() const { return m_error; }
    void markDone() { m_done = true; }

    /// One step of the build, with its failure kept as the load's error; false once the build has ended.
    bool stepBuild();

    std::string m_sceneName;
    int m_buildIndex;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_allowActivation{true};
    bool m_sliced = false;
    /// Set before the build starts and dropped once the scene is taken, on the main thread.
    std::unique_ptr<SceneBuild> m_build;
    std::unique_ptr<Scene> m_scene;
    std::string m_error;
    std::thread m_thread;
};

} // namespace gh
