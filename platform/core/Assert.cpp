/*
 * Reports a broken invariant on stderr and aborts, flushing first because abort need not write out
 * buffered streams.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace gh
{

void assertionFailed(const char* condition, const char* message, const char* file, int line)
{
    std::fprintf(stderr, "gearhaul: %s:%d: %s (failed: %s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace gh
