/*
 * Paints rim faces from a formula: make turns a texture name into a design number, and rim returns
 * the function that colours each point for that design. The point's distance from the centre picks
 * rim edge, ring or hub first, and what remains gets its holes from the angle, the distance or
 * both.
 */
#include "content/RimTextures.h"

#include "platform/render/ProceduralTextures.h"
#include "platform/render/Texture.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace
{
// Rim faces: a metal disc whose spokes or holes differ per design; light so that the rim colour tints it.
gh::ProceduralTextures::Shader rim(int design)
{
    return [design](float u, float v)
    {
        const glm::vec2 p(u * 2 - 1, v * 2 - 1);
        const float r = glm::length(p);
        const float a = std::atan2(p.y, p.x);
        // Soft shading around the disc, between 0.69 and 0.87.
        const float metal = 0.78f + 0.18f * std::cos(a * 2.0f + r * 3.0f) * 0.5f;
        const glm::vec4 bright(metal, metal, metal, 1);
        const glm::vec4 dark(0.12f, 0.12f, 0.13f, 1);
        if (r > 0.96f)
            return dark;
        if (r > 0.86f || r < 0.18f)
            return bright;
        // A whole number of spokes makes the cosine meet itself where atan2 jumps from pi to -pi;
        // design 1 has five.
        const int spokes = 4 + design;
        const float wave = std::cos(a * spokes);
        bool hole = false;
        switch (design)
        {
            case 1:
                hole = wave < 0.2f && r > 0.3f && r < 0.8f;
                break;
            case 2:
                hole = wave < -0.3f && r > 0.25f;
                break;
            case 3:
                // The 10 keeps fmod's input positive: with seven spokes the angle term runs from
                // -7 to 7, so the sum stays within 3 to 17.
                hole = std::abs(std::fmod(a * spokes / glm::pi<float>() + 10.0f, 2.0f) - 1.0f) < 0.35f && r > 0.3f;
                break;
            case 4:
                hole = std::fmod(r * 6.0f, 1.0f) < 0.4f && r > 0.3f && wave < 0.6f;
                break;
            case 5:
                hole = wave < 0.0f && r > 0.45f;
                break;
            default:
                hole = wave < -0.6f && r > 0.35f && r < 0.75f;
                break;
        }
        return hole ? dark : bright;
    };
}
} // namespace

std::shared_ptr<gh::Texture> RimTextures::make(const std::string& name)
{
    const std::string prefix = "textures/rim";
    // Exactly one character may follow the prefix, so "textures/rim10" is refused here and
    // "textures/rim0" by the range check below.
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const int design = name.back() - '0';
    if (design < 1 || design > kDesigns)
        return nullptr;
    return gh::ProceduralTextures::paint(128, rim(design));
}
