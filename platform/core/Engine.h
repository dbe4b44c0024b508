#pragma once

#include "platform/core/Handle.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StepFunction.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace gh
{

class Component;
class EngineSystem;
class SceneObject;
class StepFunction;

/// The engine: clocks, log, scenes, the subsystems that take part in a frame, and the services that
/// components look up (renderer, audio, input, preference store). One per game process or test.
///
/// Frame order (runFrame): a sliced scene load's slice → systems' beginFrame (input) → starts → fixed steps
/// (components' fixedUpdate, then each system's fixedStep: the physics world and its callbacks) → starts → update →
/// step functions → delayed calls due → lateUpdate → systems' render → end of frame (destructions, scene loads) →
/// systems' endFrame.
class Engine
{
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] Time& time() { return m_time; }
    [[nodiscard]] const Time& time() const { return m_time; }
    [[nodiscard]] Log& log() { return m_log; }
    [[nodiscard]] SceneManager& scenes() { return m_scenes; }
    [[nodiscard]] Scene& activeScene() const { return m_scenes.activeScene(); }

    /// Adds a subsystem to the frame; the engine does not own it (its owner outlives the engine's use).
    void addSystem(EngineSystem& system);
    void removeSystem(EngineSystem& system);
    [[nodiscard]] const std::vector<EngineSystem*>& systems() const { return m_systems; }

    /// Registers a service (replacing one of the same type); the engine keeps it alive.
    template <typename T> void setService(std::shared_ptr<T> service)
    {
        m_services[std::type_index(typeid(T))] = std::move(service);
    }
    /// The service of type T, or nullptr.
    template <typename T> [[nodiscard]] T* service() const
    {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Runs one frame that lasted `unscaledSeconds`.
    void runFrame(float unscaledSeconds);

    /// The first active object with this name in the active scene, then in the persistent scene.
    [[nodiscard]] SceneObject* findObject(const std::string& name) const;
    /// The first running component of type T in the active scene, then the persistent scene.
    template <typename T> [[nodiscard]] T* findComponent() const;

    void callLater(Component& owner, float seconds, std::function<void()> fn);
    void startStepFunction(Component& owner, std::unique_ptr<StepFunction> step);

    /// Asks the main loop to stop after this frame with `exitCode`.
    void quit(int exitCode = 0);
    /// Reports a fatal error (bad data found at run time): logs it and quits with status 2.
    void fail(const std::string& message);
    [[nodiscard]] bool quitRequested() const { return m_quit; }
    [[nodiscard]] int exitCode() const { return m_exitCode; }

private:
    friend struct EngineAccess;

    struct DelayedCall
    {
        Handle<Component> owner;
        double due;
        std::function<void()> fn;
    };
    struct RunningStep
    {
        Handle<Component> owner;
        std::unique_ptr<StepFunction> step;
    };

    void resumeStepFunctions();
    void runDelayedCalls();

    // For the tests, through EngineAccess (internal/EngineAccess.h).
    [[nodiscard]] size_t stepFunctionCount() const { return m_steps.size(); }
    [[nodiscard]] size_t delayedCallCount() const { return m_delayed.size(); }

    Time m_time;
    Log m_log;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_services;
    std::vector<EngineSystem*> m_systems;
    std::vector<DelayedCall> m_delayed;
    std::vector<RunningStep> m_steps;
    bool m_quit = false;
    int m_exitCode = 0;
    // Last: scenes are unloaded first, while the services their components use still exist.
    SceneManager m_scenes;
};

} // namespace gh

#include "platform/core/Scene.h"

namespace gh
{
template <typename T> T* Engine::findComponent() const
{
    if (T* c = m_scenes.activeScene().findComponent<T>())
        return c;
    return m_scenes.persistentScene().findComponent<T>();
}
} // namespace gh
