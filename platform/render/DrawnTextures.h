#pragma once

#include <memory>
#include <vector>

namespace gh
{

class Texture;

/// A component that draws textures outside the meshes (a UI image). It names them, so that the renderer
/// uploads them while its scene is held by the loading screen instead of in the scene's first frame.
class DrawnTextures
{
public:
    virtual ~DrawnTextures() = default;
    /// Adds the textures the component draws once its scene is live (none when it draws none).
    virtual void addDrawnTextures(std::vector<std::shared_ptr<const Texture>>& out) const = 0;
};

} // namespace gh
