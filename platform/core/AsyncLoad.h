#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace gh
{

class Scene;

/// A scene load running on a loader thread. Progress rises from 0 toward 0.9 while the scene is built,
/// is exactly 0.9 once it is built while activation is switched off, and the engine swaps it in on the
/// main thread (at the end of a frame) once activation is allowed; then it is done and progress is 1.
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

    // Engine side.
    void startBuilding(std::function<std::unique_ptr<Scene>(const std::function<void(float)>&)> build);
    /// The built scene once ready (empty before; also empty after it was taken or when building failed).
    [[nodiscard]] bool ready() const { return m_ready.load(); }
    [[nodiscard]] std::unique_ptr<Scene> takeScene();
    /// The built scene while it waits to be taken (nullptr before it is built, after it was taken, or when
    /// building failed). Main thread.
    [[nodiscard]] Scene* builtScene() const { return m_ready.load() ? m_scene.get() : nullptr; }
    /// Blocks until the loader thread has built the scene (or failed).
    void waitUntilBuilt();
    [[nodiscard]] const std::string& error() const { return m_error; }
    void markDone() { m_done = true; }

private:
    std::string m_sceneName;
    int m_buildIndex;
    std::atomic<float> m_buildProgress{0.0f};
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_allowActivation{true};
    std::unique_ptr<Scene> m_scene;
    std::string m_error;
    std::thread m_thread;
};

} // namespace gh
