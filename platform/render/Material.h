#pragma once

#include "platform/reflect/AssetRegistry.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace gh
{

class Texture;
template <typename C> class TypeBuilder;

/// How a material is shaded.
enum class Shading
{
    Lit,   ///< sun, ambient, shadows and fog
    Unlit, ///< colour × texture, with fog (sky domes, markings, glowing lights)
};

/// Ground colours of a terrain, chosen per vertex by height and slope (steepness is 1 − the normal's
/// upward part) and multiplied into the material's colour × texture (then a neutral detail texture).
struct TerrainColors
{
    bool enabled = false;
    glm::vec3 grass{0.38f, 0.55f, 0.24f}; ///< flat ground
    glm::vec3 dirt{0.52f, 0.42f, 0.29f};  ///< slopes
    glm::vec3 rock{0.50f, 0.49f, 0.47f};  ///< steep slopes
    glm::vec3 sand{0.80f, 0.73f, 0.53f};  ///< low ground by the water
    float dirtSlope = 0.08f;              ///< steepness where dirt begins
    float rockSlope = 0.28f;              ///< steepness where rock begins
    float sandLevel = -0.8f;              ///< world height below which the ground is sand, metres
    float sandBlend = 0.8f;               ///< metres over which sand turns to grass above sandLevel
};

/// An asset shared by every renderer naming it: a shader, a main texture, its offset and tiling, and a
/// colour. A change shows on everything drawn with it; a renderer asks for its own copy to change alone.
/// A colour with alpha below 1 is drawn blended after the opaque objects.
class Material : public Asset
{
public:
    Material() = default;
    /// A copy that no other renderer shares (named after the original with " (copy)").
    [[nodiscard]] std::shared_ptr<Material> clone() const;

    Shading shading = Shading::Lit;
    /// Multiplies the texture; alpha below 1 makes the material translucent.
    glm::vec4 color{1.0f};
    /// nullptr: plain colour.
    std::shared_ptr<Texture> mainTexture;
    /// Added to the texture coordinates (after tiling).
    glm::vec2 mainTextureOffset{0.0f};
    /// Multiplies the texture coordinates.
    glm::vec2 mainTextureScale{1.0f};
    /// 0 matt … 1 glossy: strength and sharpness of the sun's highlight.
    float glossiness = 0.2f;
    /// Drawn pulled towards the camera so that it wins over the surface it lies on (contact shadows, marks).
    bool decal = false;
    /// Terrain colouring by height and slope (off unless the material names it).
    TerrainColors terrain;

    [[nodiscard]] bool translucent() const { return color.a < 0.999f; }

    /// Reads a material file of the asset folder: JSON { "shading": "lit" | "unlit", "color": [r,g,b(,a)],
    /// "mainTexture": "textures/NAME.png", "offset": [u,v], "scale": [u,v], "glossiness": g, "decal": true,
    /// "terrain": { "grass": [r,g,b], "dirt": …, "rock": …, "sand": …, "dirtSlope": s, "rockSlope": s,
    /// "sandLevel": metres, "sandBlend": metres } }.
    static std::shared_ptr<Material> load(AssetRegistry& assets, const std::string& name, std::string& error);
    /// The material's table: the keys of a material file.
    static void describe(TypeBuilder<Material>& t);
};

} // namespace gh
