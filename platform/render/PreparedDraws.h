#pragma once

#include "platform/render/RenderFrame.h"

#include <vector>

namespace gh
{

/// A component that makes meshes when its scene wakes, from work prepared while the scene was dormant. It
/// names the draws that work will add, so that the renderer uploads them and readies their shaders before
/// the scene goes live instead of in its first frame.
class PreparedDraws
{
public:
    virtual ~PreparedDraws() = default;
    /// Adds the draws (mesh, material, shadow flags) the prepared work will make once the scene wakes; adds
    /// nothing when nothing is prepared. The materials stay valid while the component lives.
    virtual void addPreparedDraws(std::vector<MeshDraw>& out) const = 0;

protected:
    /// Paints the textures of the prepared draws and makes their mip levels, as MeshRenderer::prepare does for
    /// its own. Call it once the work is prepared, on the loader thread: the renderer, readying the draws
    /// on the main thread, then finds the pixels made.
    void readyPreparedTextures() const;
};

} // namespace gh
