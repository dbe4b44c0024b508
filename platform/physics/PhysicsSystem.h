#pragma once

#include "platform/core/EngineSystem.h"

namespace gh
{

/// Steps the physics worlds of the persistent and the active scene in every fixed step (after the
/// components' fixedUpdate) and then delivers their trigger and collision callbacks.
class PhysicsSystem : public EngineSystem
{
public:
    void fixedStep(Engine& engine, float seconds) override;
    /// A scene going away reports no trigger exits while its objects are torn down.
    void sceneUnloading(Engine& engine, Scene& scene) override;
};

} // namespace gh
