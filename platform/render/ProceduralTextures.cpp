/*
 * Paints the built-in textures from formulas instead of image files. Each pattern is a function
 * from a point of the unit square to a colour, many of them built on a hash noise that repeats at
 * the borders. make finds a pattern by name, and paint wraps it in a Texture together with the
 * function that fills its pixels. The same name gives the same pixels each time, since nothing
 * random is used.
 */
#include "platform/render/ProceduralTextures.h"

#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <map>

namespace gh
{

namespace
{
// A repeatable hash noise in 0 … 1 on an integer lattice of `period` cells.
float latticeNoise(int x, int y, int period)
{
    // The second modulo brings negative cells into range: with a period of 8, cell -1 becomes 7
    // and cell 8 becomes 0. This wrap is what lets the noise tile.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    // Unsigned arithmetic wraps on overflow by definition, so the hash is the same on every
    // platform.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth value noise that tiles over the unit square.
float valueNoise(float u, float v, int period)
{
    const float x = u * period, y = v * period;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    // The smoothstep curve is flat at both ends of a cell, so the lattice does not show as
    // creases.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = latticeNoise(ix, iy, period), b = latticeNoise(ix + 1, iy, period);
    const float c = latticeNoise(ix, iy + 1, period), d = latticeNoise(ix + 1, iy + 1, period);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

float fractal(float u, float v, int period)
{
    // The weights add up to 1, which keeps the result in 0 … 1, and whole multiples of the period
    // keep it tiling.
    return 0.5f * valueNoise(u, v, period) + 0.3f * valueNoise(u, v, period * 2) + 0.2f * valueNoise(u, v, period * 8);
}

/// Bare tarmac, for lots and yards.
glm::vec4 tarmac(float u, float v)
{
    const float n = fractal(u, v, 8);
    // At 256 texels a side this gives each texel its own grain value. Another size would repeat or
    // skip values.
    const float grain = latticeNoise(static_cast<int>(u * 256), static_cast<int>(v * 256), 256);
    const float g = 0.26f + 0.10f * n + 0.06f * (grain - 0.5f);
    return {g, g, g * 1.03f, 1};
}

/// Road tarmac: a dashed centre line along v and solid edge lines.
glm::vec4 asphalt(float u, float v)
{
    // v * 2 gives two dashes a tile, at v from 0 to 0.25 and from 0.5 to 0.75. The line is 0.024
    // of the width, about 6 texels of 256.
    const bool centre = std::abs(u - 0.5f) < 0.012f && std::fmod(v * 2.0f, 1.0f) < 0.5f;
    const bool edge = std::abs(u - 0.04f) < 0.012f || std::abs(u - 0.96f) < 0.012f;
    if (centre)
        return {0.92f, 0.85f, 0.35f, 1};
    if (edge)
        return {0.88f, 0.88f, 0.86f, 1};
    return tarmac(u, v);
}

glm::vec4 grass(float u, float v)
{
    const float n = fractal(u, v, 6);
    const float blade = latticeNoise(static_cast<int>(u * 256), static_cast<int>(v * 256), 256);
    return {0.26f + 0.10f * n + 0.04f * blade, 0.38f + 0.12f * n + 0.05f * blade, 0.17f + 0.05f * n, 1};
}

glm::vec4 gravel(float u, float v)
{
    const float n = fractal(u, v, 16);
    return {0.52f + 0.2f * n, 0.47f + 0.18f * n, 0.40f + 0.15f * n, 1};
}

/// Neutral detail for terrains whose colour comes from height and slope: light grey grain and patches.
glm::vec4 ground(float u, float v)
{
    const float n = fractal(u, v, 8);
    const float grain = latticeNoise(static_cast<int>(u * 256), static_cast<int>(v * 256), 256);
    // The result runs from 0.76 to 1.0, so it darkens a colour multiplied by it only a little.
    const float g = 0.80f + 0.16f * n + 0.08f * (grain - 0.5f);
    return {g, g, g, 1};
}

/// Cloud cover: soft fractal noise in the red channel (the sky thresholds it by the cover).
glm::vec4 clouds(float u, float v)
{
    // The four weights add up to 1, so the noise covers the same 0 … 1 range that a threshold can
    // be set against.
    const float n = 0.45f * valueNoise(u, v, 4) + 0.3f * valueNoise(u, v, 8) + 0.15f * valueNoise(u, v, 16) +
                    0.1f * valueNoise(u, v, 32);
    return {n, n, n, 1};
}

/// A contact shadow: white, opaque at the centre and fading to clear at the rim.
glm::vec4 blob(float u, float v)
{
    const float r = glm::length(glm::vec2(u * 2 - 1, v * 2 - 1));
    // r is 1 at the middle of each side and larger in the corners, where the clamp keeps alpha at
    // 0. Halfway out, 1 - 0.25 = 0.75 is squared to about 0.56.
    const float fade = std::clamp(1.0f - r * r, 0.0f, 1.0f);
    return {1, 1, 1, fade * fade};
}

glm::vec4 checker(float u, float v)
{
    const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2 != 0;
    return odd ? glm::vec4(0.15f, 0.15f, 0.15f, 1) : glm::vec4(0.95f, 0.95f, 0.95f, 1);
}

glm::vec4 stripes(float u, float v)
{
    (void)u;
    return std::fmod(v * 4.0f, 1.0f) < 0.5f ? glm::vec4(0.95f, 0.75f, 0.1f, 1) : glm::vec4(0.1f, 0.1f, 0.1f, 1);
}

} // namespace

std::shared_ptr<Texture> ProceduralTextures::paint(int size, Shader shader)
{
    return std::make_shared<Texture>(size, size,
                                     [size, shader = std::move(shader)]
                                     {
                                         std::vector<std::uint8_t> px(static_cast<size_t>(size) * size * 4);
                                         for (int y = 0; y < size; ++y)
                                             for (int x = 0; x < size; ++x)
                                             {
                                                 // Sampling at texel centres keeps u and v strictly
                                                 // between 0 and 1: at size 64 they run from 0.5 / 64
                                                 // to 63.5 / 64. The clamp keeps the byte conversion
                                                 // below in range whatever a shader returns.
                                                 const glm::vec4 c = glm::clamp(
                                                     shader((x + 0.5f) / size, (y + 0.5f) / size), 0.0f, 1.0f);
                                                 for (int k = 0; k < 4; ++k)
                                                     px[(static_cast<size_t>(y) * size + x) * 4 + k] =
                                                         static_cast<std::uint8_t>(std::lround(c[k] * 255.0f));
                                             }
                                         return px;
                                     });
}

std::shared_ptr<Texture> ProceduralTextures::make(const std::string& name)
{
    static const std::map<std::string, std::function<std::shared_ptr<Texture>()>> makers = {
        {"textures/asphalt", [] { return paint(256, asphalt); }},
        {"textures/tarmac", [] { return paint(256, tarmac); }},
        {"textures/grass", [] { return paint(256, grass); }},
        {"textures/gravel", [] { return paint(128, gravel); }},
        {"textures/ground", [] { return paint(256, ground); }},
        {"textures/clouds", [] { return paint(256, clouds); }},
        {"textures/blob",
         []
         {
             // Without repeat, filtering at the rim does not mix in texels from the opposite side.
             auto t = paint(64, blob);
             t->repeat = false;
             return t;
         }},
        {"textures/checker", [] { return paint(64, checker); }},
        {"textures/stripes", [] { return paint(64, stripes); }},
    };
    // The table is built once, but each call makes a new Texture, so sharing one is up to the
    // caller. An unknown name gives nullptr.
    auto it = makers.find(name);
    return it == makers.end() ? nullptr : it->second();
}

} // namespace gh
