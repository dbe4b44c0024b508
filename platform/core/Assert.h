#pragma once

/// GH_ASSERT(condition, message): an invariant of the engine's own code, checked in the debug, test and
/// sanitizer builds (GEARHAUL_ASSERTS=1) and compiled out of Release builds. A failure is a programmer's
/// mistake, never bad data: it prints the message with the place and the condition, then aborts. Bad data
/// (a scene file, a script, a stored entry) is reported through LoadContext or the log instead.
#if GEARHAUL_ASSERTS
#define GH_ASSERT(condition, message)                                                                                  \
    ((condition) ? static_cast<void>(0) : ::gh::assertionFailed(#condition, (message), __FILE__, __LINE__))
#else
// The condition is not evaluated, but it still has to compile (and names used only here stay used).
#define GH_ASSERT(condition, message) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif

namespace gh
{

/// Prints "gearhaul: FILE:LINE: MESSAGE (failed: CONDITION)" on stderr and aborts.
[[noreturn]] void assertionFailed(const char* condition, const char* message, const char* file, int line);

} // namespace gh
