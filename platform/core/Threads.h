#pragma once

#ifndef GEARHAUL_THREADS
#error "GEARHAUL_THREADS is set by the build (the CMake option of that name)"
#endif

namespace gh
{

/// True when this build may start threads of its own; the browser build has none.
inline constexpr bool kThreadsBuilt = GEARHAUL_THREADS != 0;

/// Whether this run starts threads of its own: the build may, and the environment does not say
/// GEARHAUL_THREADS=0 (which runs the threadless paths on the desktop too). Read afresh on every call.
[[nodiscard]] bool threadsEnabled();

} // namespace gh
