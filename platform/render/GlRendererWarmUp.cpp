// The renderer's warm-up draws for a scene that is not drawn yet (see GlRenderer::warmUp).
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/GlRenderer.h"

#include <glm/gtc/type_ptr.hpp>

namespace gh
{

namespace
{
// Stands for the shadow pass's depth program in the set of warmed states.
constexpr unsigned kDepthPass = ~0u;

bool powerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// What of a texture the driver's code for a draw depends on: textures alike in these share one warm-up draw.
unsigned samplingOf(const Texture* texture)
{
    if (!texture || !texture->complete())
        return 0;
    return 1u | (texture->repeat ? 2u : 0u) | (texture->smooth ? 4u : 0u) | (texture->mipmaps ? 8u : 0u) |
           (powerOfTwo(texture->width()) && powerOfTwo(texture->height()) ? 16u : 0u);
}
} // namespace

bool GlRenderer::warmUp(const RenderFrame& incoming)
{
    if (incoming.outputSize.x <= 0 || incoming.outputSize.y <= 0)
        return true;
    const bool shadows = incoming.shadows != ShadowQuality::Disable && incoming.sunShadows;
    if (shadows)
        prepareShadowMap(incoming);
    glm::ivec2 size;
    const bool direct = ensurePictureTarget(incoming, size);
    int drawn = 0;
    const glm::mat4 none(0.0f);
    if (shadows && !incoming.meshes.empty() && m_warmed.emplace(kDepthPass, false, false, false, 0u).second)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glEnable(GL_POLYGON_OFFSET_FILL);
        m_depth.use();
        glUniformMatrix4fv(m_depth.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(none));
        glBindVertexArray(m_cache.mesh(incoming.meshes.front().mesh).vao);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
        glDisable(GL_POLYGON_OFFSET_FILL);
        ++drawn;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : m_scene.fbo);
    for (const MeshDraw& d : incoming.meshes)
    {
        if (drawn == kWarmDrawsPerCall)
            break;
        const Material& m = *d.material;
        const MeshFeatures features = featuresOf(incoming, d);
        if (!m_warmed.emplace(features.key(), direct, m.translucent(), m.decal, samplingOf(m.mainTexture.get())).second)
            continue;
        std::string error;
        if (MeshPrograms::Entry* entry = m_meshPrograms.get(features, error))
            warmDraw(d, *entry);
        ++drawn;
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    return drawn < kWarmDrawsPerCall;
}

void GlRenderer::warmDraw(const MeshDraw& d, MeshPrograms::Entry& entry)
{
    const Material& m = *d.material;
    setPassState(m.translucent());
    if (m.decal)
        glEnable(GL_POLYGON_OFFSET_FILL);
    else
        glDisable(GL_POLYGON_OFFSET_FILL);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_cache.texture(m.mainTexture));
    entry.program.use();
    setDrawUniforms(entry, d);
    // A zero model matrix puts every corner at the origin with w = 0: the triangle is clipped away whole.
    const glm::mat4 none(0.0f);
    glUniformMatrix4fv(entry.program.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(none));
    glBindVertexArray(m_cache.mesh(d.mesh).vao);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
}

} // namespace gh
