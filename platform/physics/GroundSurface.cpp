#include "platform/physics/GroundSurface.h"

#include <array>

namespace gh
{

namespace
{
// One row per surface, in enumeration order. Asphalt is the reference the tyres are tuned on; loose and
// soft ground grips less and drags the wheels.
constexpr std::array<GroundSurfaceProperties, 4> kSurfaces{{
    {"asphalt", 1.0f, 0.0f, 0.0f},
    {"dirt", 0.75f, 0.03f, 0.003f},
    {"grass", 0.6f, 0.05f, 0.006f},
    {"sand", 0.5f, 0.12f, 0.012f},
}};
} // namespace

const GroundSurfaceProperties& groundSurfaceProperties(GroundSurface surface)
{
    const auto index = static_cast<std::size_t>(surface);
    return index < kSurfaces.size() ? kSurfaces[index] : kSurfaces[0];
}

bool groundSurfaceByName(const std::string& name, GroundSurface& surface)
{
    for (std::size_t i = 0; i < kSurfaces.size(); ++i)
        if (name == kSurfaces[i].name)
        {
            surface = static_cast<GroundSurface>(i);
            return true;
        }
    return false;
}

} // namespace gh
