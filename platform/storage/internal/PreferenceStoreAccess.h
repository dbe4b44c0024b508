#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/storage/PreferenceStore.h"

namespace gh
{

/// What the tests read of a PreferenceStore beyond its public face.
struct PreferenceStoreAccess
{
    /// How often a write that found the disk full checkpointed the log and cut it to nothing.
    [[nodiscard]] static long logTruncations(const PreferenceStore& store) { return store.logTruncations(); }
    /// Checkpoints this connection ran itself.
    [[nodiscard]] static long ownCheckpoints(const PreferenceStore& store) { return store.ownCheckpoints(); }
};

} // namespace gh
