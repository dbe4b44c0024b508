#pragma once

#include "platform/core/EngineSystem.h"

namespace gh
{

/// Gives the engine's preference store service its checkpoint at each scene swap, a quiet moment between
/// levels (see PreferenceStore::checkpoint). Does nothing while the engine has no store.
class StoreCheckpoints : public EngineSystem
{
public:
    void sceneActivated(Engine& engine, Scene& scene) override;
};

} // namespace gh
