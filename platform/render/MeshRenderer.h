#pragma once

#include "platform/core/Component.h"
#include "platform/core/Preparable.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <memory>

namespace gh
{

class Material;
class Mesh;

/// Draws a mesh with a material at its object's transform. The material is shared with every renderer
/// naming the same asset until `material()` asks for this renderer's own copy. While its scene is built on
/// the loader thread it paints its texture and makes its mip levels there, ready for upload.
class MeshRenderer : public Component, public Preparable
{
public:
    static void describe(TypeBuilder<MeshRenderer>& t);

    void prepare() override;

    /// The mesh to draw ("primitives/box", a mesh file, or set by code); nullptr draws nothing.
    std::shared_ptr<Mesh> mesh;
    /// The material as named in the scene, shared with others.
    std::shared_ptr<Material> sharedMaterial;
    bool castShadows = true;
    bool receiveShadows = true;

    /// This renderer's own material: copied from the shared one on first use (a plain white one if none),
    /// so that changes show on this object only.
    [[nodiscard]] Material& material();
    /// The material drawn with: the own copy if there is one, else the shared one (may be nullptr).
    [[nodiscard]] const Material* drawnMaterial() const;
    [[nodiscard]] bool hasOwnMaterial() const { return m_ownMaterial != nullptr; }
    /// Replaces the shared material (and drops the own copy).
    void setSharedMaterial(std::shared_ptr<Material> material);

private:
    std::shared_ptr<Material> m_ownMaterial;
};

} // namespace gh
