#pragma once

#include "platform/core/Assert.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace gh
{

class Engine;
class Scene;
class SceneObject;
class StepFunction;
class Transform;
struct Collision;
struct PointerEvent;

/// Base of every behaviour attached to a scene object. The engine calls the hooks below in this order:
///
///  1. awake: once, the first time the object is active in the hierarchy (at scene load for objects that
///     start active, otherwise at their first activation); per component, in the object's component
///     order, awake and then onEnable.
///  2. onEnable / onDisable: each time the component becomes active-and-enabled, or stops being so.
///  3. start: once, before the component's first fixedUpdate or update; components that become active
///     during a frame start later in that same frame (before the per-frame calls) or at the next frame.
///  4. fixedUpdate every physics step; update every frame; lateUpdate after every update of the frame.
///  5. trigger, collision and pointer callbacks between them, on the main thread.
///  6. onDestroy: once, when a destroyed component that had woken is removed (end of the frame).
///
/// Hooks a class does not override are detected on their first call and skipped from then on.
class Component : public std::enable_shared_from_this<Component>
{
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    /// The object this component is attached to (set once the component is added to one).
    [[nodiscard]] SceneObject& object() const
    {
        GH_ASSERT(m_object, "component used before it is attached: add it with SceneObject::addComponent first");
        return *m_object;
    }
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] Scene& scene() const;
    [[nodiscard]] Engine& engine() const;

    [[nodiscard]] bool enabled() const { return m_enabled; }
    /// Enables or disables the component; onEnable/onDisable follow when the object is active.
    void setEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and woken.
    [[nodiscard]] bool isActiveAndEnabled() const { return m_running; }
    /// Requests destruction of this component at the end of the frame.
    void destroy();
    [[nodiscard]] bool destroyRequested() const { return m_destroyRequested; }

    /// Calls `fn` after `seconds` of scaled time (it waits while paused); dropped if this component goes.
    void callLater(float seconds, std::function<void()> fn);
    /// Resumes `step` now and then once per frame until it ends, or until this component goes or stops
    /// being active.
    void startStepFunction(std::unique_ptr<StepFunction> step);

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() { m_hooks &= ~kUpdateHook; }
    virtual void fixedUpdate() { m_hooks &= ~kFixedUpdateHook; }
    virtual void lateUpdate() { m_hooks &= ~kLateUpdateHook; }
    virtual void onDestroy() {}
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onTriggerExit(SceneObject& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onDrag(const PointerEvent& /*event*/) {}
    /// The game lost the player's attention (focus lost, minimised, sent to the background): true; it is
    /// back: false. Levels pause themselves here.
    virtual void onApplicationPause(bool /*paused*/) {}

    /// The class name as registered for scene files (set by the type registry when it creates one).
    [[nodiscard]] const std::string& typeName() const { return m_typeName; }
    void setTypeName(std::string name) { m_typeName = std::move(name); }

private:
    friend class SceneObject;
    friend class Scene;

    static constexpr std::uint8_t kUpdateHook = 1;
    static constexpr std::uint8_t kFixedUpdateHook = 2;
    static constexpr std::uint8_t kLateUpdateHook = 4;

    /// Re-evaluates m_running and sends onEnable/onDisable on a change.
    void refreshRunning();

    SceneObject* m_object = nullptr;
    std::string m_typeName;
    std::uint8_t m_hooks = kUpdateHook | kFixedUpdateHook | kLateUpdateHook;
    bool m_enabled = true;
    bool m_running = false;
    bool m_awake = false;
    bool m_started = false;
    bool m_destroyRequested = false;
};

} // namespace gh
