#pragma once

#include <memory>
#include <string>

namespace gh
{

class Texture;

/// Textures the game paints by code, when first drawn, so that scenes can name them like files:
/// "textures/asphalt" (road), "textures/tarmac" (bare), "textures/grass", "textures/gravel", "textures/checker",
/// "textures/stripes", "textures/rim1" … "textures/rim6", "textures/ground" (neutral terrain detail),
/// "textures/clouds" (sky cover) and "textures/blob" (a soft round contact shadow, clamped).
class ProceduralTextures
{
public:
    /// The texture of that name, or nullptr when there is no generator for it.
    [[nodiscard]] static std::shared_ptr<Texture> make(const std::string& name);
};

} // namespace gh
