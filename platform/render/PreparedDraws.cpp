#include "platform/render/PreparedDraws.h"

#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace gh
{

void PreparedDraws::readyPreparedTextures() const
{
    std::vector<MeshDraw> draws;
    addPreparedDraws(draws);
    // The texture caches its levels by version: the upload finds them made.
    for (const MeshDraw& d : draws)
        if (d.material && d.material->mainTexture && d.material->mainTexture->complete())
            (void)d.material->mainTexture->mipChain();
}

} // namespace gh
