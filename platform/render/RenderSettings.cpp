#include "platform/render/RenderSettings.h"

#include "platform/core/Scene.h"
#include "platform/reflect/FieldTraits.h"

#include <nlohmann/json.hpp>

namespace gh
{

namespace
{
// Reads `j[key]` into `out` when present, naming the key in an error.
template <typename T> void readKey(const Json& j, const char* key, T& out, LoadContext& ctx, const std::string& prefix)
{
    if (!j.contains(key))
        return;
    ctx.setField(prefix + key);
    FieldTraits<T>::read(j[key], out, ctx);
}

void checkKeys(const Json& j, std::initializer_list<const char*> known, LoadContext& ctx, const std::string& prefix)
{
    for (const auto& [key, value] : j.items())
    {
        bool found = false;
        for (const char* k : known)
            found = found || key == k;
        if (!found)
        {
            ctx.setField(prefix + key);
            ctx.fail("unknown setting");
        }
    }
}
// A setting written either as its short form (`shorthand`) or as an object: fails unless it is an object.
void expectObject(const Json& value, const char* field, const char* shorthand, LoadContext& ctx)
{
    if (value.is_object())
        return;
    ctx.setField(field);
    ctx.fail(std::string("expected ") + shorthand + " or an object, got " + shortDump(value));
}

// "clouds": a cover number, or an object with cover, color, scale and speed.
void readClouds(const Json& clouds, RenderSettings& s, LoadContext& ctx)
{
    if (clouds.is_number())
        readKey(Json{{"cover", clouds}}, "cover", s.cloudCover, ctx, "render.clouds.");
    else
    {
        expectObject(clouds, "render.clouds", "a cover 0 … 1", ctx);
        checkKeys(clouds, {"cover", "color", "scale", "speed"}, ctx, "render.clouds.");
        readKey(clouds, "cover", s.cloudCover, ctx, "render.clouds.");
        readKey(clouds, "color", s.cloudColor, ctx, "render.clouds.");
        readKey(clouds, "scale", s.cloudScale, ctx, "render.clouds.");
        readKey(clouds, "speed", s.cloudSpeed, ctx, "render.clouds.");
    }
    if (s.cloudCover < 0.0f || s.cloudCover > 1.0f)
    {
        ctx.setField("render.clouds.cover");
        ctx.fail("must lie in 0 … 1, got " + std::to_string(s.cloudCover));
    }
}
} // namespace

glm::vec3 RenderSettings::horizon() const
{
    if (horizonSet)
        return horizonColor;
    return fog ? fogColor : glm::mix(skyColor, glm::vec3(1.0f), 0.35f);
}

RenderSettings& RenderSettings::of(Scene& scene)
{
    return scene.extension<RenderSettings>();
}

void RenderSettings::readSection(const Json& section, Scene& scene, LoadContext& ctx)
{
    if (!section.is_object())
    {
        ctx.setField("render");
        ctx.fail("expected an object, got " + shortDump(section));
    }
    RenderSettings& s = of(scene);
    checkKeys(section, {"sky", "horizon", "ambient", "fog", "sun", "clouds"}, ctx, "render.");
    readKey(section, "sky", s.skyColor, ctx, "render.");
    readKey(section, "ambient", s.ambientColor, ctx, "render.");
    if (section.contains("horizon"))
    {
        readKey(section, "horizon", s.horizonColor, ctx, "render.");
        s.horizonSet = true;
        s.fogColor = s.horizonColor; // the fog fades into the horizon unless it names a colour below
    }
    if (section.contains("fog"))
    {
        const Json& fog = section["fog"];
        if (fog.is_boolean())
            s.fog = fog.get<bool>();
        else
        {
            if (!fog.is_object())
            {
                ctx.setField("render.fog");
                ctx.fail("expected true, false or an object, got " + shortDump(fog));
            }
            checkKeys(fog, {"enabled", "color", "start", "end"}, ctx, "render.fog.");
            s.fog = true;
            readKey(fog, "enabled", s.fog, ctx, "render.fog.");
            readKey(fog, "color", s.fogColor, ctx, "render.fog.");
            readKey(fog, "start", s.fogStart, ctx, "render.fog.");
            readKey(fog, "end", s.fogEnd, ctx, "render.fog.");
            if (s.fogEnd <= s.fogStart)
            {
                ctx.setField("render.fog.end");
                ctx.fail("must be beyond fog.start (" + std::to_string(s.fogStart) + ")");
            }
        }
    }
    if (section.contains("sun"))
    {
        const Json& sun = section["sun"];
        if (sun.is_array())
            readKey(section, "sun", s.sunDirection, ctx, "render.");
        else
        {
            expectObject(sun, "render.sun", "a direction [x,y,z]", ctx);
            checkKeys(sun, {"direction", "color", "intensity", "disc"}, ctx, "render.sun.");
            readKey(sun, "direction", s.sunDirection, ctx, "render.sun.");
            readKey(sun, "color", s.sunColor, ctx, "render.sun.");
            readKey(sun, "intensity", s.sunIntensity, ctx, "render.sun.");
            readKey(sun, "disc", s.sunDisc, ctx, "render.sun.");
        }
        if (glm::length(s.sunDirection) < 1e-6f)
        {
            ctx.setField("render.sun");
            ctx.fail("the sun's direction must not be zero");
        }
    }
    if (section.contains("clouds"))
        readClouds(section["clouds"], s, ctx);
    ctx.setField("render");
}

} // namespace gh
