#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

#include <memory>
#include <utility>

namespace gh
{

/// What the tests do with a SceneManager beyond its public face.
struct SceneManagerAccess
{
    /// Makes an already built scene the active one now.
    static void activate(SceneManager& scenes, std::unique_ptr<Scene> scene) { scenes.activate(std::move(scene)); }
};

} // namespace gh
