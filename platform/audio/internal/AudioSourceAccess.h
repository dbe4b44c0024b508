#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/audio/AudioSource.h"

namespace gh
{

/// What the tests read of an AudioSource beyond its public face.
struct AudioSourceAccess
{
    /// How many times play() started the main clip, and how many one-shots were started.
    [[nodiscard]] static int playCount(const AudioSource& source) { return source.playCount(); }
    [[nodiscard]] static int oneShotCount(const AudioSource& source) { return source.oneShotCount(); }
};

} // namespace gh
