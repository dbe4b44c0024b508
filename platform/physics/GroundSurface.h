#pragma once

#include "platform/reflect/FieldTraits.h"

#include <cstdint>
#include <string>

namespace gh
{

/// What the ground is made of where a wheel touches it. Scene files name it ("asphalt", "grass", …).
enum class GroundSurface : std::int32_t
{
    Asphalt = 0,
    Dirt = 1,
    Grass = 2,
    Sand = 3
};

/// How a surface treats a tyre rolling on it.
struct GroundSurfaceProperties
{
    const char* name;
    /// Factor on both friction curves of the tyre (1: the curves as tuned, for asphalt).
    float grip;
    /// Rolling resistance coefficient added to the tyre's own (torque = c · load · radius).
    float rollingResistance;
    /// Further coefficient per m/s of rolling speed: soft ground churns more the faster it is crossed,
    /// so leaving the road costs top speed even with torque to spare.
    float softness;
};

/// The properties of `surface`; an out-of-range value reads as asphalt.
[[nodiscard]] const GroundSurfaceProperties& groundSurfaceProperties(GroundSurface surface);
/// The surface named `name`; false when there is none.
[[nodiscard]] bool groundSurfaceByName(const std::string& name, GroundSurface& surface);

/// A surface is written by its name: "asphalt", "dirt", "grass" or "sand".
template <> struct FieldTraits<GroundSurface>
{
    static constexpr const char* kind = "ground surface";
    static void read(const Json& j, GroundSurface& v, LoadContext& ctx)
    {
        if (!j.is_string() || !groundSurfaceByName(j.get<std::string>(), v))
            ctx.fail("expected a ground surface (\"asphalt\", \"dirt\", \"grass\" or \"sand\"), got " + shortDump(j));
    }
    static Json write(const GroundSurface& v) { return groundSurfaceProperties(v).name; }
};

} // namespace gh
