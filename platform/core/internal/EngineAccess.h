#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/core/Engine.h"

#include <cstddef>

namespace gh
{

/// What the tests read of an Engine beyond its public face.
struct EngineAccess
{
    /// Number of step functions and delayed calls waiting.
    [[nodiscard]] static size_t stepFunctionCount(const Engine& engine) { return engine.stepFunctionCount(); }
    [[nodiscard]] static size_t delayedCallCount(const Engine& engine) { return engine.delayedCallCount(); }
};

} // namespace gh
