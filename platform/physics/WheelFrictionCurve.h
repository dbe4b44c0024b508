#pragma once

#include "platform/reflect/FieldTraits.h"

#include <algorithm>

namespace gh
{

/// The grip of a tyre against its slip: full grip (extremumValue) up to extremumSlip, falling linearly to
/// asymptoteValue at asymptoteSlip and staying there. Values are friction coefficients (force / load),
/// scaled by stiffness. Below the extremum the tyre holds without sliding; beyond it, it slides.
struct WheelFrictionCurve
{
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1.0f;

    /// The friction coefficient at |slip|.
    [[nodiscard]] float grip(float slip) const
    {
        const float s = slip < 0.0f ? -slip : slip;
        float value = asymptoteValue;
        if (s <= extremumSlip)
            value = extremumValue;
        else if (s < asymptoteSlip && asymptoteSlip > extremumSlip)
            value =
                extremumValue + (asymptoteValue - extremumValue) * (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        return std::max(0.0f, value * stiffness);
    }
};

/// A friction curve is written as { "extremumSlip": …, "extremumValue": …, … }; missing keys keep their value.
template <> struct FieldTraits<WheelFrictionCurve>
{
    static constexpr const char* kind = "friction curve";
    static void read(const Json& j, WheelFrictionCurve& v, LoadContext& ctx)
    {
        if (!j.is_object())
            ctx.fail("expected a friction curve object, got " + shortDump(j));
        for (const auto& [key, value] : j.items())
        {
            float* target = key == "extremumSlip"     ? &v.extremumSlip
                            : key == "extremumValue"  ? &v.extremumValue
                            : key == "asymptoteSlip"  ? &v.asymptoteSlip
                            : key == "asymptoteValue" ? &v.asymptoteValue
                            : key == "stiffness"      ? &v.stiffness
                                                      : nullptr;
            if (!target)
                ctx.fail("unknown friction curve key '" + key + "'");
            FieldTraits<float>::read(value, *target, ctx);
        }
    }
    static Json write(const WheelFrictionCurve& v)
    {
        return Json{{"extremumSlip", v.extremumSlip},
                    {"extremumValue", v.extremumValue},
                    {"asymptoteSlip", v.asymptoteSlip},
                    {"asymptoteValue", v.asymptoteValue},
                    {"stiffness", v.stiffness}};
    }
};

} // namespace gh
