#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/render/ParticleEmitter.h"

namespace gh
{

/// What the tests read of a ParticleEmitter beyond its public face.
struct ParticleEmitterAccess
{
    /// Particles emitted since the component woke.
    [[nodiscard]] static long emittedCount(const ParticleEmitter& emitter) { return emitter.emittedCount(); }
};

} // namespace gh
