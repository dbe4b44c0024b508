/*
 * Chooses between a material shared with other renderers and a private copy, made only when a
 * caller asks to change it. Once made, the copy is what is drawn and prepared.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace gh
{

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t)
{
    t.field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::sharedMaterial)
        .field("castShadows", &MeshRenderer::castShadows)
        .field("receiveShadows", &MeshRenderer::receiveShadows);
}

void MeshRenderer::prepare()
{
    if (const Material* m = drawnMaterial(); m && m->mainTexture)
        m->mainTexture->readyForUpload();
}

Material& MeshRenderer::material()
{
    if (!m_ownMaterial)
        m_ownMaterial = sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>();
    return *m_ownMaterial;
}

const Material* MeshRenderer::drawnMaterial() const
{
    return m_ownMaterial ? m_ownMaterial.get() : sharedMaterial.get();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material)
{
    sharedMaterial = std::move(material);
    // Without this reset an existing copy would go on being drawn. Assigning sharedMaterial
    // directly does not drop it.
    m_ownMaterial.reset();
}

} // namespace gh
