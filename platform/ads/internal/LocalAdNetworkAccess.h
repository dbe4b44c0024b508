#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/ads/LocalAdNetwork.h"

#include <utility>

namespace gh
{

/// What the tests do with a LocalAdNetwork beyond its public face.
struct LocalAdNetworkAccess
{
    /// Replaces the settings; loads already waiting keep their answer time.
    static void setSettings(LocalAdNetwork& network, AdSettings settings) { network.setSettings(std::move(settings)); }
};

} // namespace gh
