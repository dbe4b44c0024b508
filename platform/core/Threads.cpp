#include "platform/core/Threads.h"

#include <cstdlib>
#include <string_view>

namespace gh
{

bool threadsEnabled()
{
    if constexpr (!kThreadsBuilt)
        return false;
    const char* env = std::getenv("GEARHAUL_THREADS");
    return !env || std::string_view(env) != "0";
}

} // namespace gh
