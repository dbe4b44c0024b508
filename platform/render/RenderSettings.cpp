/*
 * Maps the keys of a scene's "render" section onto its settings and works out the horizon colour
 * from them. readSection() has the field table built by describe(), gets the scene's settings from
 * of() and reads the JSON straight into them. The order of the table matters: the horizon's entry
 * also writes the fog colour, so it stands before the fog entries.
 */
#include "platform/render/RenderSettings.h"

#include "platform/core/Scene.h"
#include "platform/reflect/ObjectReader.h"
#include "platform/reflect/TypeRegistry.h"

#include <nlohmann/json.hpp>

namespace gh
{

glm::vec3 RenderSettings::horizon() const
{
    if (horizonSet)
        return horizonColor;
    // Without fog the sky is mixed 35 % towards white: the default sky red of 0.55 becomes 0.55 ×
    // 0.65 + 0.35 = 0.7075.
    return fog ? fogColor : glm::mix(skyColor, glm::vec3(1.0f), 0.35f);
}

RenderSettings& RenderSettings::of(Scene& scene)
{
    return scene.extension<RenderSettings>();
}

void RenderSettings::describe(TypeBuilder<RenderSettings>& t)
{
    using S = RenderSettings;
    t.field("sky", &S::skyColor).field("ambient", &S::ambientColor);
    // The fog fades into the horizon unless the fog block names a colour (read after this).
    t.field("horizon", &S::horizonColor,
            [](S& s, const Json&, LoadContext&)
            {
                s.horizonSet = true;
                s.fogColor = s.horizonColor;
            });
    t.field("fog", &S::fog).block("fog", "true, false", [](S& s) { s.fog = true; });
    t.field("fog.enabled", &S::fog).field("fog.color", &S::fogColor);
    t.field("fog.start", &S::fogStart).field("fog.end", &S::fogEnd);
    t.field("sun", &S::sunDirection).block("sun", "a direction [x,y,z]");
    t.field("sun.direction", &S::sunDirection).field("sun.color", &S::sunColor);
    t.field("sun.intensity", &S::sunIntensity).field("sun.disc", &S::sunDisc);
    t.field("clouds", &S::cloudCover).block("clouds", "a cover 0 … 1");
    t.field("clouds.cover", &S::cloudCover).field("clouds.color", &S::cloudColor);
    t.field("clouds.scale", &S::cloudScale).field("clouds.speed", &S::cloudSpeed);
    t.check(
        [](S& s, LoadContext& ctx)
        {
            // Equal distances are refused too: start 60 needs an end above 60.
            if (s.fogEnd <= s.fogStart)
            {
                ctx.setField("render.fog.end");
                ctx.fail("must be beyond fog.start (" + std::to_string(s.fogStart) + ")");
            }
            // Renderer::gather() normalizes this vector, and a zero length would turn the
            // direction to the sun into NaN.
            if (glm::length(s.sunDirection) < 1e-6f)
            {
                ctx.setField("render.sun");
                ctx.fail("the sun's direction must not be zero");
            }
            if (s.cloudCover < 0.0f || s.cloudCover > 1.0f)
            {
                ctx.setField("render.clouds.cover");
                ctx.fail("must lie in 0 … 1, got " + std::to_string(s.cloudCover));
            }
        });
}

void RenderSettings::readSection(const Json& section, Scene& scene, LoadContext& ctx)
{
    const TypeInfo type = describeType<RenderSettings>("RenderSettings");
    ObjectReader(type, "render.", "unknown setting").read(section, FieldTarget::value(of(scene)), ctx);
    ctx.setField("render");
}

} // namespace gh
