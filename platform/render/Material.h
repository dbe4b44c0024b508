#pragma once

#include "platform/reflect/AssetRegistry.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace gh
{

class Texture;

/// How a material is shaded.
enum class Shading
{
    Lit,   ///< sun, ambient, shadows and fog
    Unlit, ///< colour × texture, with fog (sky domes, markings, glowing lights)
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
    /// 0 matt … 1 glossy: strength of the sun's highlight.
    float glossiness = 0.2f;

    [[nodiscard]] bool translucent() const { return color.a < 0.999f; }

    /// Reads a material file of the asset folder: JSON { "shading": "lit" | "unlit", "color": [r,g,b(,a)],
    /// "mainTexture": "textures/NAME.png", "offset": [u,v], "scale": [u,v], "glossiness": g }.
    static std::shared_ptr<Material> load(AssetRegistry& assets, const std::string& name, std::string& error);
};

} // namespace gh
