#pragma once

namespace gh
{

class Engine;
class Scene;

/// A subsystem that takes part in the frame (input, physics, rendering, audio). The engine calls the
/// hooks in the frame order; each default does nothing.
class EngineSystem
{
public:
    virtual ~EngineSystem() = default;
    /// Start of the frame: read input events.
    virtual void beginFrame(Engine& /*engine*/) {}
    /// One fixed step, after the components' fixedUpdate: step the world, deliver contacts.
    virtual void fixedStep(Engine& /*engine*/, float /*seconds*/) {}
    /// After lateUpdate: draw.
    virtual void render(Engine& /*engine*/) {}
    /// After destructions and scene swaps.
    virtual void endFrame(Engine& /*engine*/) {}
    /// A scene became the active scene (it has gone live).
    virtual void sceneActivated(Engine& /*engine*/, Scene& /*scene*/) {}
    /// A scene is about to be unloaded.
    virtual void sceneUnloading(Engine& /*engine*/, Scene& /*scene*/) {}
    /// At the end of each frame while the dormant scene of an asynchronous load waits to be swapped in:
    /// work it needs before its first frame, a slice at a time. False holds the swap (progress stays at 0.9)
    /// for another frame, even once activation is allowed.
    [[nodiscard]] virtual bool prepareIncoming(Engine& /*engine*/, Scene& /*scene*/) { return true; }
};

} // namespace gh
