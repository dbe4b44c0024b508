/*
 * Collects the draws a component has prepared and readies their textures; draws without a material
 * or texture are passed over.
 */
#include "platform/render/PreparedDraws.h"

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace gh
{

void PreparedDraws::readyPreparedTextures() const
{
    std::vector<MeshDraw> draws;
    addPreparedDraws(draws);
    for (const MeshDraw& d : draws)
        if (d.material && d.material->mainTexture)
            d.material->mainTexture->readyForUpload();
}

} // namespace gh
