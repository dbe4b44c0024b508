#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/app/ScriptRunner.h"

#include <string>

namespace gh
{

/// What the tests (and the script fuzzer) do with a ScriptRunner beyond its public face.
struct ScriptRunnerAccess
{
    /// Parses script text; `file` names it in messages. Returns an error ("FILE:LINE: …") or "".
    [[nodiscard]] static std::string loadText(ScriptRunner& runner, const std::string& text, const std::string& file)
    {
        return runner.loadText(text, file);
    }
};

} // namespace gh
