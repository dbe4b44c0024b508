#pragma once

#include <functional>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

namespace gh
{

class Texture;

/// Textures the engine paints by code, when first drawn, so that scenes can name them like files:
/// "textures/asphalt" (road), "textures/tarmac" (bare), "textures/grass", "textures/gravel", "textures/checker",
/// "textures/stripes", "textures/ground" (neutral terrain detail),
/// "textures/clouds" (sky cover) and "textures/blob" (a soft round contact shadow, clamped).
class ProceduralTextures
{
public:
    /// The colour of a texture at (u, v) in 0 … 1, for paint().
    using Shader = std::function<glm::vec4(float u, float v)>;

    /// A size × size texture painted by `shader` when its pixels are first read.
    [[nodiscard]] static std::shared_ptr<Texture> paint(int size, Shader shader);
    /// The texture of that name, or nullptr when there is no generator for it.
    [[nodiscard]] static std::shared_ptr<Texture> make(const std::string& name);
};

} // namespace gh
