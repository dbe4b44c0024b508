#pragma once

#include <memory>
#include <string>

namespace gh
{
class Texture;
}

/// The rim faces the showroom offers, painted by code when first drawn: "textures/rim1" … "textures/rim6".
class RimTextures
{
public:
    static constexpr int kDesigns = 6;

    /// The rim texture of that name, or nullptr for any other name.
    [[nodiscard]] static std::shared_ptr<gh::Texture> make(const std::string& name);
};
