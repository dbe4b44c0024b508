/*
 * Draws one RenderFrame with OpenGL: the sun's shadow map, opaque meshes, sky, effects,
 * translucent meshes, then the 2D overlay. The 3D picture goes straight into the window or into an
 * off-screen target that present copies across. initialize must succeed first; prepare can then be
 * called repeatedly to build programs and upload assets ahead of a scene's first draw. GL state
 * carries over from pass to pass, so a pass sets what it relies on and puts back what later ones
 * take for granted. The destructor deletes GL objects, so the context must still be current.
 */
#include "platform/render/internal/GlRenderer.h"

#include "platform/render/Draw2D.h"
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ProceduralTextures.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/Frustum.h"
#include "platform/render/internal/MeshPrograms.h"
#include "platform/render/internal/Shaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace gh
{

namespace
{
// describeStream finds the members by the names position, uv and color, so these must match
// EffectVertex's; the types must stay floats.
struct OverlayVertex
{
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct ProgramText
{
    const char* name;
    const char* vertex;
    const char* fragment;
    bool fog = false; ///< the fragment text uses the fog snippet (and setFog)

    // The snippet goes in front because GLSL needs functions and uniforms declared before their
    // use.
    [[nodiscard]] std::string fragmentText() const
    {
        return fog ? std::string(Shaders::kFogFragment) + fragment : std::string(fragment);
    }
};

// initialize pairs this table with its list of program members by index, so a new entry needs its
// member at the same place there.
const ProgramText kPrograms[] = {
    {"depth", Shaders::kDepthVertex, Shaders::kDepthFragment},
    {"sky", Shaders::kSkyVertex, Shaders::kSkyFragment},
    {"effect", Shaders::kEffectVertex, Shaders::kEffectFragment, true},
    {"overlay", Shaders::kOverlayVertex, Shaders::kOverlayFragment},
    {"overlayPlain", Shaders::kOverlayVertex, Shaders::kOverlayPlainFragment},
    {"present", Shaders::kPresentVertex, Shaders::kPresentFragment},
};

// glUniform calls write to the program in use, so `p` must be the current one.
void setFog(ShaderProgram& p, const RenderFrame& frame)
{
    glUniform1i(p.uniform("uFog"), frame.settings.fog ? 1 : 0);
    glUniform3fv(p.uniform("uFogColor"), 1, glm::value_ptr(frame.settings.fogColor));
    glUniform2f(p.uniform("uFogRange"), frame.settings.fogStart, frame.settings.fogEnd);
    glUniform3fv(p.uniform("uCameraPos"), 1, glm::value_ptr(frame.cameraPosition));
}

// Vertex layout of the effect and overlay streams: position at 0, uv at 2, colour at 3.
template <typename V> void describeStream(unsigned vao, unsigned vbo, int positionSize)
{
    // Each attribute pointer remembers the buffer bound at the time of its call, so the buffer is
    // bound first. Refilling that same buffer later keeps this layout.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, positionSize, GL_FLOAT, GL_FALSE, sizeof(V),
                          reinterpret_cast<const void*>(offsetof(V, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<const void*>(offsetof(V, color)));
    glBindVertexArray(0);
}

// The view's volume for leaving out meshes, ending where the fog is whole when it ends in the sky's horizon
// colour: past there every pixel of a mesh takes the fog's colour, and the sky below the horizon, which
// shows where a mesh is left out, has the same colour.
Frustum drawnVolume(const RenderFrame& frame, const glm::mat4& viewProj)
{
    Frustum frustum(viewProj);
    const RenderSettings& s = frame.settings;
    // The colours must be exactly equal, else a left-out mesh would show as a gap in the haze.
    // Taking the larger limit covers a range given backwards: fog from 60 to 260 cuts at 260.
    if (s.fog && s.horizon() == s.fogColor)
        frustum.limitDepth(frame.cameraPosition, std::max(s.fogStart, s.fogEnd));
    return frustum;
}

// Whether a draw's mesh, placed by its model matrix, may show in `frustum`.
bool visible(const MeshDraw& d, const Frustum& frustum)
{
    return frustum.mayShow(d.mesh->boundsMin(), d.mesh->boundsMax(), d.model);
}
} // namespace

GlRenderer::~GlRenderer()
{
    releaseTarget(m_scene);
    releaseTarget(m_resolve);
    if (m_shadowFbo)
        glDeleteFramebuffers(1, &m_shadowFbo);
    if (m_shadowTexture)
        glDeleteTextures(1, &m_shadowTexture);
    // GL skips names that are 0, so this also works when initialize stopped before making them.
    const unsigned vaos[] = {m_emptyVao, m_effectVao, m_overlayVao};
    glDeleteVertexArrays(3, vaos);
    const unsigned vbos[] = {m_effectVbo, m_overlayVbo};
    glDeleteBuffers(2, vbos);
}

// Builds every fixed program and every canonical mesh variant once to see whether it compiles.
// They are locals, so none is kept for drawing; the first failure ends the run with its message in
// `error`.
bool GlRenderer::compileAll(ShaderDialect dialect, std::string& error)
{
    for (const ProgramText& p : kPrograms)
    {
        ShaderProgram program;
        if (!program.build(p.name, p.vertex, p.fragmentText(), dialect, error))
            return false;
    }
    for (const MeshFeatures& features : MeshPrograms::allCanonical())
    {
        ShaderProgram program;
        if (!MeshPrograms::build(features, dialect, program, error))
            return false;
    }
    return true;
}

// A case-sensitive search anywhere in the name, since drivers put versions and other details
// around it.
bool GlRenderer::isSoftwareRenderer(std::string_view glRenderer)
{
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (glRenderer.find(name) != std::string_view::npos)
            return true;
    return false;
}

// An ES context's version begins "OpenGL ES", as in "OpenGL ES 3.0"; a desktop one begins with the
// number. An empty string therefore counts as desktop.
ShaderDialect GlRenderer::dialectFor(std::string_view glVersion)
{
    return glVersion.starts_with("OpenGL ES") ? ShaderDialect::GlslEs300 : ShaderDialect::Glsl330;
}

bool GlRenderer::initialize(std::string& error)
{
    // The shaders are written once; the context says which GLSL they are compiled as.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const ShaderDialect dialect = dialectFor(version ? version : "");
    // Mesh programs are built later, when a draw or prepare first needs them, so the dialect has
    // to be known to them by then.
    m_meshPrograms.setDialect(dialect);
    ShaderProgram* programs[] = {&m_depth, &m_sky, &m_effect, &m_overlay, &m_overlayPlain, &m_present};
    for (size_t i = 0; i < std::size(kPrograms); ++i)
        if (!programs[i]->build(kPrograms[i].name, kPrograms[i].vertex, kPrograms[i].fragmentText(), dialect, error))
            return false;
    // The full-screen triangles read no attributes, but a core profile refuses to draw without a
    // vertex array bound.
    glGenVertexArrays(1, &m_emptyVao);
    glGenVertexArrays(1, &m_effectVao);
    glGenBuffers(1, &m_effectVbo);
    describeStream<EffectVertex>(m_effectVao, m_effectVbo, 3);
    glGenVertexArrays(1, &m_overlayVao);
    glGenBuffers(1, &m_overlayVbo);
    describeStream<OverlayVertex>(m_overlayVao, m_overlayVbo, 2);
    glGetIntegerv(GL_MAX_SAMPLES, &m_maxSamples);
    if (const std::string name = glRendererName(); !name.empty())
    {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        m_deviceName = name + (version ? std::string(", ") + version : "");
        // From here on this flag lowers the picture's scale, rules out multisampling and chooses
        // cheaper mesh features where the preset asks for them.
        m_software = isSoftwareRenderer(name);
    }
    // A sampler's texture unit is part of the program's own state, so setting it once is enough;
    // the program must be in use for it.
    m_overlay.use();
    glUniform1i(m_overlay.uniform("uTex"), 0);
    m_sky.use();
    glUniform1i(m_sky.uniform("uCloudTex"), 0);
    m_present.use();
    glUniform1i(m_present.uniform("uPicture"), 0);
    m_cloudTexture = ProceduralTextures::make("textures/clouds");
    m_drawToWindow = windowTakesThePicture();
    // drawMeshes binds the shadow texture even in frames without shadows, so a tiny one exists
    // from the start. prepareShadowMap enlarges it when shadows are first drawn.
    ensureShadowMap(1);
    // GL keeps an error until it is asked for, so this one question covers the calls above; a
    // failure in any of them fails the set-up.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR)
    {
        error = "renderer set-up: GL error " + std::to_string(e);
        return false;
    }
    return true;
}

// A software scale of 0 or less means the preset has none, and the ordinary scale applies.
// ensurePictureTarget clamps the result.
float GlRenderer::pictureScale(const QualityPreset& preset) const
{
    return m_software && preset.softwareResolutionScale > 0.0f ? preset.softwareResolutionScale
                                                               : preset.resolutionScale;
}

// Depth, blending and culling of the opaque or the translucent mesh pass (the warm-up draws with the same).
void GlRenderer::setPassState(bool translucent)
{
    glEnable(GL_DEPTH_TEST);
    // Translucent surfaces are tested against depth but do not write it, so they cannot hide one
    // another.
    glDepthMask(translucent ? GL_FALSE : GL_TRUE);
    if (translucent)
    {
        glEnable(GL_BLEND);
        // Alpha has its own factors so that an opaque picture stays opaque: 0.5 drawn over 1 gives
        // 0.5 + 1 × 0.5 = 1. With the colour's factors it would fall to 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    else
        glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

// The sample count tells whether the colour is a renderbuffer or a texture, so it must still be
// the one the target was made with. The reset at the end makes a second release do nothing.
void GlRenderer::releaseTarget(Target& target)
{
    if (target.fbo)
        glDeleteFramebuffers(1, &target.fbo);
    if (target.color && target.samples > 1)
        glDeleteRenderbuffers(1, &target.color);
    else if (target.color)
        glDeleteTextures(1, &target.color);
    if (target.depth)
        glDeleteRenderbuffers(1, &target.depth);
    target = Target{};
}

// Gives the count that will really be used: 8 asked where the device allows 4 gives 4, while 1 or
// less, or a software renderer, gives 0 for a plain picture.
int GlRenderer::pictureSamplesFor(int asked) const
{
    return asked > 1 && !m_software ? std::min(asked, m_maxSamples) : 0;
}

bool GlRenderer::windowTakesThePicture()
{
    // GL_SAMPLES describes the framebuffer that is bound, so the window's has to be bound before
    // asking.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint type = GL_NONE, depthBits = 0, samples = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // Asking for the size of an absent attachment is a GL error, which initialize would take for a
    // failed set-up; hence the type is asked first.
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                              &depthBits);
    glGetIntegerv(GL_SAMPLES, &samples);
    // The depth must be at least as fine as the off-screen target's 24 bits, and a multisampled
    // window would smooth a picture that asked for no smoothing.
    return depthBits >= 24 && samples <= 1;
}

void GlRenderer::ensureSceneTarget(glm::ivec2 size, int samples)
{
    // Turned into the real count before the comparison: otherwise asking for 8 on a device with 4
    // would never match, and the targets would be made anew each frame.
    samples = pictureSamplesFor(samples);
    if (m_scene.fbo && m_scene.size == size && m_scene.samples == samples)
        return;
    releaseTarget(m_scene);
    releaseTarget(m_resolve);
    // Makes one framebuffer at the wanted size. It leaves that framebuffer bound, so the window's
    // is bound again at the end.
    auto make = [&](Target& t, int s, bool withDepth)
    {
        t.size = size;
        t.samples = s;
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        if (s > 1)
        {
            glGenRenderbuffers(1, &t.color);
            glBindRenderbuffer(GL_RENDERBUFFER, t.color);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        }
        else
        {
            // A single-sampled picture is a texture: present() draws it into the window.
            glGenTextures(1, &t.color);
            glBindTexture(GL_TEXTURE_2D, t.color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        }
        if (withDepth)
        {
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            // With 0 samples this call allocates ordinary single-sampled storage, so one call
            // serves both kinds of target.
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
    };
    make(m_scene, samples, true);
    // Multisampled colour cannot be sampled as an ordinary texture, so present first resolves it
    // into this second target. Colour is all that is copied, so it needs no depth.
    if (samples > 1)
        make(m_resolve, 0, false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Does nothing while the size stays the same. A new size reallocates the storage under the same
// texture name and attaches it again.
void GlRenderer::ensureShadowMap(int size)
{
    if (m_shadowTexture && m_shadowSize == size)
        return;
    if (!m_shadowTexture)
        glGenTextures(1, &m_shadowTexture);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A shader's look-up then returns the result of comparing depths, 1 where the point is no
    // farther from the sun than the stored surface, instead of the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Marks the filter as unknown so that prepareShadowMap sets it again after this reset to
    // nearest.
    m_shadowFilterMode = -1;
    if (!m_shadowFbo)
        glGenFramebuffers(1, &m_shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, m_shadowTexture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has depth alone; without these two settings some desktop drivers count it as
    // incomplete for want of a colour attachment.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_shadowSize = size;
}

void GlRenderer::prepareShadowMap(const RenderFrame& frame)
{
    ensureShadowMap(std::max(64, frame.preset.shadowMapSize));
    // Hard shadows compare one texel; soft ones let the hardware blend four comparisons under the filter.
    const int filterMode = frame.shadows == ShadowQuality::All ? 1 : 0;
    if (filterMode != m_shadowFilterMode)
    {
        glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
        const GLint filter = filterMode ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        m_shadowFilterMode = filterMode;
    }
}

// Returns the matrix from world to the sun's clip space, which the mesh programs need to look up
// the map. It leaves the shadow framebuffer and its viewport set, so the caller must set its own
// afterwards.
glm::mat4 GlRenderer::drawShadowMap(const RenderFrame& frame)
{
    prepareShadowMap(frame);
    // An orthographic box around the part of the view that shadows reach, seen from the sun.
    const float reach = std::max(1.0f, frame.preset.shadowDistance);
    // With a shadow distance of 100 the radius is 60 and the centre lies 45 ahead, so along the
    // view the box runs from 15 behind the camera to 105 ahead. setFrameUniforms repeats the
    // factor 0.6 for its bias; the two must change together.
    const float radius = reach * 0.6f;
    glm::vec3 centre = frame.cameraPosition + frame.cameraForward * (reach * 0.45f);
    // lookAt fails when the up vector is parallel to the line of sight, so a sun nearly overhead
    // uses the x axis instead.
    const glm::vec3 up = std::abs(frame.toSun.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAt(centre + frame.toSun * (radius * 3.0f), centre, up);
    // Snap the box to whole texels so that shadow edges do not crawl as the camera moves.
    const float texel = 2.0f * radius / static_cast<float>(m_shadowSize);
    // The world's origin serves as a fixed point: with texels 0.5 wide, an origin at 10.3 snaps to
    // 10.0 and the view shifts by -0.3. The shift is less than one texel, so the box still covers
    // practically the same area.
    glm::vec4 origin = view * glm::vec4(0, 0, 0, 1);
    const glm::vec2 snapped = glm::floor(glm::vec2(origin) / texel) * texel;
    view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * view;
    // The eye stands 3 radii from the centre and the depth runs to 6, so the centre lies halfway.
    // That leaves room for casters well outside the covered area on the sun's side.
    const glm::mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    const glm::mat4 lightViewProj = proj * view;

    glBindFramebuffer(GL_FRAMEBUFFER, m_shadowFbo);
    glViewport(0, 0, m_shadowSize, m_shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // Both sides of a surface cast shadows, so open or thin meshes do too, and mirrored matrices
    // need no change of winding.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the sun, so that lit surfaces do not shadow
    // themselves in stripes.
    glPolygonOffset(1.5f, 3.0f);
    m_depth.use();
    glUniformMatrix4fv(m_depth.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    const int modelLoc = m_depth.uniform("uModel");
    const Frustum frustum(lightViewProj);
    for (const MeshDraw& d : frame.meshes)
    {
        // Meshes wholly outside the sun's box are dropped before the cache is asked for them;
        // visibleRuns then narrows the remaining ones to the parts that may show.
        if (!d.castShadows || d.material->translucent() || !visible(d, frustum))
            continue;
        const GpuCache::GpuMesh& gm = m_cache.mesh(d.mesh);
        MeshClusters::visibleRuns(gm.clusters, gm.indexCount, d.model, frustum, m_runs);
        if (m_runs.empty())
            continue;
        glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(d.model));
        glBindVertexArray(gm.vao);
        drawRuns();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    return lightViewProj;
}

void GlRenderer::drawSky(const RenderFrame& frame, const glm::mat4& viewProj)
{
    // Drawn after the opaque meshes at the far plane: only the pixels they left uncovered are shaded.
    glEnable(GL_DEPTH_TEST);
    // The depth buffer is cleared to 1, which is also the far plane's depth, so the usual GL_LESS
    // would reject the sky everywhere. GL_LESS is put back at the end because the mesh passes do
    // not set it themselves.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_sky.use();
    const RenderSettings& s = frame.settings;
    const glm::vec3 horizon = s.horizon();
    glUniformMatrix4fv(m_sky.uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
    glUniform3fv(m_sky.uniform("uSkyColor"), 1, glm::value_ptr(s.skyColor));
    glUniform3fv(m_sky.uniform("uHorizonColor"), 1, glm::value_ptr(horizon));
    glUniform3fv(m_sky.uniform("uToSun"), 1, glm::value_ptr(frame.toSun));
    glUniform3fv(m_sky.uniform("uSunColor"), 1, glm::value_ptr(frame.sunColor));
    // The shader gets a cosine to compare with a dot product: 60 degrees gives 0.5. No dot product
    // of unit vectors reaches 2, so a size of 0 shows no disc.
    const float disc = s.sunDisc > 0.0f ? std::cos(glm::radians(s.sunDisc)) : 2.0f;
    glUniform1f(m_sky.uniform("uSunDisc"), disc);
    const float drift = std::fmod(frame.time * s.cloudSpeed, 1.0f);
    glUniform4f(m_sky.uniform("uClouds"), s.cloudCover, s.cloudScale, drift, drift * 0.6f);
    glUniform3fv(m_sky.uniform("uCloudColor"), 1, glm::value_ptr(glm::mix(horizon, s.cloudColor, 0.8f)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_cache.texture(m_cloudTexture));
    // No attributes are fed in; the vertex shader has to place the triangle's three corners by
    // itself.
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthFunc(GL_LESS);
}

// Chooses the program variant for a draw. prepare and drawMeshes both ask here, so the programs
// built ahead are the ones drawn with, as long as the settings and the texture's completeness stay
// the same.
MeshFeatures GlRenderer::featuresOf(const RenderFrame& frame, const MeshDraw& d) const
{
    const Material& m = *d.material;
    MeshFeatures f;
    // Hard shadows give mode 1; soft ones give 2, or 3 on a software renderer. Modes must agree
    // with what the shader text expects.
    if (frame.shadows != ShadowQuality::Disable && frame.sunShadows && d.receiveShadows)
        f.shadowMode = frame.shadows == ShadowQuality::All ? (m_software ? 3 : 2) : 1;
    // A texture that is not complete yet counts as none, so the mesh is drawn in plain colour
    // until it is.
    f.textured = m.mainTexture && m.mainTexture->complete();
    f.glossy = m.glossiness > 0.0f;
    f.unlit = m.shading == Shading::Unlit;
    f.fog = frame.settings.fog;
    f.terrain = m.terrain.enabled;
    f.vertexLighting = m_software && frame.preset.softwareVertexLighting;
    return f;
}

// Sends the values that stay the same through a frame. drawMeshes calls it once per program and
// frame, right after putting the program in use.
void GlRenderer::setFrameUniforms(ShaderProgram& p, const RenderFrame& frame, const glm::mat4& viewProj,
                                  const glm::mat4& lightViewProj)
{
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniformMatrix4fv(p.uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(p.uniform("uToSun"), 1, glm::value_ptr(frame.toSun));
    glUniform3fv(p.uniform("uSunColor"), 1, glm::value_ptr(frame.sunColor));
    glUniform3fv(p.uniform("uAmbient"), 1, glm::value_ptr(frame.settings.ambientColor));
    const float texel = m_shadowSize > 0 ? 1.0f / static_cast<float>(m_shadowSize) : 0.0f;
    glUniform2f(p.uniform("uShadowTexel"), texel, texel);
    const float radius = std::max(1.0f, frame.preset.shadowDistance) * 0.6f;
    // One and a half shadow texels in world units. A shadow distance of 100 and a 2048 map give
    // 120 / 2048 × 1.5, about 0.088.
    glUniform1f(p.uniform("uNormalBias"), 2.0f * radius * texel * 1.5f);
    setFog(p, frame);
}

void GlRenderer::setDrawUniforms(MeshPrograms::Entry& entry, const MeshDraw& d)
{
    ShaderProgram& p = entry.program;
    const Material& m = *d.material;
    const glm::mat3 linear(d.model);
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(d.model));
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
    // where the model matrix itself would tilt them.
    glUniformMatrix3fv(p.uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(glm::transpose(glm::inverse(linear))));
    // Many draws share their material's values: each GL call is paid again in a browser's GL layer.
    const MeshPrograms::MaterialUniforms values{m.color, glm::vec4(m.mainTextureScale, m.mainTextureOffset),
                                                m.glossiness};
    // GL keeps uniform values in the program, so the copy in the entry stays true across draws and
    // frames. Other code that sets these three uniforms must update the copy too.
    if (entry.material != values)
    {
        glUniform4fv(p.uniform("uColor"), 1, glm::value_ptr(values.color));
        glUniform4fv(p.uniform("uTexTransform"), 1, glm::value_ptr(values.texTransform));
        glUniform1f(p.uniform("uGloss"), values.gloss);
        entry.material = values;
    }
    if (m.terrain.enabled)
    {
        const TerrainColors& t = m.terrain;
        const glm::vec3 colours[4] = {t.grass, t.dirt, t.rock, t.sand};
        // The four colours lie next to each other in the array, so the first one's address passes
        // them all. Their order must match the shader's.
        glUniform3fv(p.uniform("uGround"), 4, glm::value_ptr(colours[0]));
        glUniform4f(p.uniform("uGroundLimits"), t.dirtSlope, t.rockSlope, t.sandLevel, std::max(0.01f, t.sandBlend));
    }
}

// Draws the opaque or the translucent meshes of the frame. draw calls it twice, with the sky and
// the effects in between.
void GlRenderer::drawMeshes(const RenderFrame& frame, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                            bool translucent)
{
    // Assumes polygon offset is off on entry; the other passes that use it turn it off again
    // before they end.
    bool decal = false;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, m_shadowTexture);
    // The shadow map stays on unit 1. Unit 0 must be the active one from here on, as the loop's
    // binds go to whichever unit is active.
    glActiveTexture(GL_TEXTURE0);

    // The pointers go into the frame's own list, which must not change during the pass. The sort
    // is stable, so draws at equal distance keep the frame's order and do not swap from one frame
    // to the next.
    std::vector<const MeshDraw*> order;
    for (const MeshDraw& d : frame.meshes)
        if (d.material->translucent() == translucent)
            order.push_back(&d);
    // Translucent draws back to front so that they blend; opaque ones front to back so that hidden
    // pixels fail the depth test before they are shaded.
    std::stable_sort(order.begin(), order.end(),
                     [translucent](const MeshDraw* a, const MeshDraw* b)
                     { return translucent ? a->distance > b->distance : a->distance < b->distance; });
    setPassState(translucent);
    MeshPrograms::Entry* current = nullptr;
    // Winding, texture and vertex array as last set in this loop: set again only where they change.
    GLenum winding = 0;
    // No real name has this value, so the first draw binds its texture even when that is 0.
    unsigned texture = ~0u;
    unsigned vao = ~0u;
    const Frustum frustum = drawnVolume(frame, viewProj);
    for (const MeshDraw* d : order)
    {
        if (!visible(*d, frustum))
            continue;
        const GpuCache::GpuMesh& gm = m_cache.mesh(d->mesh);
        MeshClusters::visibleRuns(gm.clusters, gm.indexCount, d->model, frustum, m_runs);
        if (m_runs.empty())
            continue;
        std::string error;
        // A program that cannot be built costs just the meshes that need it: they are skipped and
        // the rest of the frame is drawn.
        MeshPrograms::Entry* entry = m_meshPrograms.get(featuresOf(frame, *d), error);
        if (!entry)
        {
            if (!error.empty())
                std::fprintf(stderr, "renderer: %s\n", error.c_str());
            continue;
        }
        if (entry != current)
        {
            current = entry;
            current->program.use();
            // m_frames grows at the end of draw, so both mesh passes see the same number, and a
            // program used in the opaque pass is not sent its frame values again in the
            // translucent one.
            if (current->frame != m_frames)
            {
                setFrameUniforms(current->program, frame, viewProj, lightViewProj);
                current->frame = m_frames;
            }
        }
        const Material& m = *d->material;
        // Our world is left-handed and the view flips z, so front faces wind clockwise on screen; a
        // mirroring model matrix flips that once more.
        const GLenum facing = glm::determinant(glm::mat3(d->model)) < 0.0f ? GL_CCW : GL_CW;
        if (facing != winding)
            glFrontFace(winding = facing);
        setDrawUniforms(*current, *d);
        if (m.decal != decal)
        {
            decal = m.decal;
            if (decal)
            {
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Pulls decals towards the camera so that they win the depth test over the surface
                // they lie on.
                glPolygonOffset(-1.0f, -4.0f);
            }
            else
                glDisable(GL_POLYGON_OFFSET_FILL);
        }
        const unsigned meshTexture = m_cache.texture(m.mainTexture);
        if (meshTexture != texture)
            glBindTexture(GL_TEXTURE_2D, texture = meshTexture);
        if (gm.vao != vao)
            glBindVertexArray(vao = gm.vao);
        m_triangleCount += drawRuns();
        ++m_drawCount;
    }
    // The last draw may have been a decal or a mirrored mesh, so offset and winding go back to
    // their usual state for the passes that follow.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glFrontFace(GL_CW);
}

// Draws what the latest visibleRuns call left in m_runs, a list shared by the shadow and the mesh
// passes; the caller must have bound the same mesh's vertex array. Returns the triangle count,
// which the shadow pass ignores.
long GlRenderer::drawRuns() const
{
    long triangles = 0;
    for (const IndexRun& run : m_runs)
    {
        // The last argument is a byte offset into the bound index buffer: a first index of 300
        // becomes 1200.
        glDrawElements(GL_TRIANGLES, run.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::uintptr_t>(run.firstIndex) * sizeof(GLuint)));
        triangles += run.indexCount / 3;
    }
    return triangles;
}

void GlRenderer::drawEffects(const RenderFrame& frame, const glm::mat4& viewProj)
{
    if (frame.blobs.empty() && frame.trails.empty() && frame.particles.empty())
        return;
    m_effect.use();
    glUniformMatrix4fv(m_effect.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    setFog(m_effect, frame);
    glEnable(GL_DEPTH_TEST);
    // Effects are hidden by solid things in front of them but write no depth, so they do not cut
    // holes in each other or in the translucent meshes drawn next.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(m_effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_effectVbo);
    // The three kinds go up in one buffer, one after another, and are drawn from it.
    const std::size_t total = frame.blobs.size() + frame.trails.size() + frame.particles.size();
    // Passing no data asks for new storage, so the driver need not wait for draws still reading
    // last frame's contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(EffectVertex)), nullptr, GL_STREAM_DRAW);
    GLint first = 0;
    // `first` counts vertices already placed: after 12 blob vertices the trails start at vertex
    // 12. The space was reserved from the same three lists, so the writes stay within the buffer.
    auto stream = [&](const std::vector<EffectVertex>& vertices, int shape)
    {
        if (vertices.empty())
            return;
        glUniform1i(m_effect.uniform("uShape"), shape);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * sizeof(EffectVertex)),
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(EffectVertex)), vertices.data());
        glDrawArrays(GL_TRIANGLES, first, static_cast<GLsizei>(vertices.size()));
        first += static_cast<GLint>(vertices.size());
    };
    // Contact shadows and trails lie on the ground: pull them towards the camera a little so they win
    // over the road.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    stream(frame.blobs, 2);
    stream(frame.trails, 0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stream(frame.particles, 1);
}

// The handles returned by the cache are dropped; the call is made here for the cache's sake,
// before the picture's passes begin. drawOverlay asks for the handles itself.
void GlRenderer::uploadOverlayTextures(const RenderFrame& frame)
{
    if (!frame.overlay)
        return;
    const Texture* previous = nullptr; // quads come in runs sharing a texture: one look-up a run
    for (const Quad2D& q : *frame.overlay)
    {
        if (q.texture.get() == previous)
            continue;
        previous = q.texture.get();
        if (q.texture && q.texture->complete())
            (void)m_cache.texture(q.texture);
    }
}

void GlRenderer::drawOverlay(const RenderFrame& frame)
{
    if (!frame.overlay || frame.overlay->empty())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.outputSize.x, frame.outputSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::vec2 screen(frame.outputSize);
    // Uniforms belong to a program, so both need the screen's size; which of them a quad uses is
    // decided per run.
    for (ShaderProgram* p : {&m_overlayPlain, &m_overlay})
    {
        p->use();
        glUniform2f(p->uniform("uScreen"), screen.x, screen.y);
    }
    // Every quad's corners go up in one buffer; runs of quads that share a texture are drawn from it, each
    // run one draw, the shader and texture switched only where they change.
    struct Run
    {
        unsigned texture = 0; ///< 0: plain colour
        GLint first = 0;
        GLsizei count = 0;
    };
    std::vector<OverlayVertex> vertices;
    std::vector<Run> runs;
    const auto& quads = *frame.overlay;
    vertices.reserve(quads.size() * 6);
    for (const Quad2D& q : quads)
    {
        // Quads without a texture (panels, dimming) skip the texture lookup: their colour alone.
        const unsigned texture = q.texture && q.texture->complete() ? m_cache.texture(q.texture) : 0;
        // Quads are not sorted by texture, since later ones must lie on top. Two quads with
        // texture A, a plain one and another A give three runs of 12, 6 and 6 vertices.
        if (runs.empty() || runs.back().texture != texture)
            runs.push_back({texture, static_cast<GLint>(vertices.size()), 0});
        const auto at = q.corners();
        const auto uv = q.cornerUvs();
        const OverlayVertex a{at[0], uv[0], q.color};
        const OverlayVertex b{at[1], uv[1], q.color};
        const OverlayVertex c{at[2], uv[2], q.color};
        const OverlayVertex d{at[3], uv[3], q.color};
        vertices.insert(vertices.end(), {a, b, c, a, c, d});
        runs.back().count += 6;
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    const ShaderProgram* current = nullptr;
    // Textured runs have a non-zero name, so the first of them always binds. Plain runs leave the
    // binding alone, and the next run with the same texture can use it again.
    unsigned bound = 0;
    for (const Run& run : runs)
    {
        ShaderProgram& program = run.texture ? m_overlay : m_overlayPlain;
        if (&program != current)
        {
            program.use();
            current = &program;
        }
        if (run.texture && run.texture != bound)
        {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
        }
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
}

// Copies the off-screen picture into the window; draw skips it when the picture was drawn there
// directly.
void GlRenderer::present(const RenderFrame& frame)
{
    const Target* source = &m_scene;
    if (m_scene.samples > 1)
    {
        // Resolving samples requires equal source and target sizes, so the copy keeps the
        // picture's size and any scaling is left to the triangle below.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolve.fbo);
        glBlitFramebuffer(0, 0, m_scene.size.x, m_scene.size.y, 0, 0, m_scene.size.x, m_scene.size.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = &m_resolve;
    }
    // One textured triangle over the window rather than a scaled blit: a software renderer blits a scaled
    // picture far slower than it draws the same pixels, and the bilinear filter samples them the same way.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.outputSize.x, frame.outputSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    m_present.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source->color);
    // A picture of the window's size is copied texel for texel; any other size is blended between
    // neighbours.
    const GLint filter = m_scene.size != frame.outputSize ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(m_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Does a limited share of the work per call and returns true once nothing is left, so the caller
// repeats it. A call that builds a program returns false: with five programs missing and a limit
// of two, three calls build 2, 2 and 1, and the fourth starts uploading. The warm-up waits until
// the upload reports that it is done.
bool GlRenderer::prepare(const RenderFrame& incoming)
{
    int built = 0;
    std::vector<std::shared_ptr<const Mesh>> meshes;
    std::vector<std::shared_ptr<const Texture>> textures;
    for (const MeshDraw& d : incoming.meshes)
    {
        const MeshFeatures features = featuresOf(incoming, d);
        if (!m_meshPrograms.has(features))
        {
            if (built == kProgramsPerCall)
                return false;
            std::string error;
            if (!m_meshPrograms.get(features, error))
                std::fprintf(stderr, "renderer: %s\n", error.c_str());
            ++built;
        }
        meshes.push_back(d.mesh);
        if (d.material->mainTexture)
            textures.push_back(d.material->mainTexture);
    }
    // Adds textures that belong to no mesh in the frame, so that they are uploaded as well.
    textures.insert(textures.end(), incoming.textures.begin(), incoming.textures.end());
    return built == 0 && m_cache.upload(meshes, textures, kUploadBytesPerCall) && warmUp(incoming);
}

// Sets `size` to the picture's size and returns whether to draw straight into the window.
bool GlRenderer::ensurePictureTarget(const RenderFrame& frame, glm::ivec2& size)
{
    const float scale = std::clamp(pictureScale(frame.preset), 0.1f, 1.0f);
    // Rounds to the nearest pixel and keeps at least one: 1920 × 1080 at scale 0.5 gives 960 ×
    // 540.
    size = glm::max(glm::ivec2(1), glm::ivec2(glm::vec2(frame.outputSize) * scale + 0.5f));
    // A picture the window's size without multisamples is drawn straight into the window: the copy
    // across would cost a full-screen pass for the same pixels.
    const bool direct = m_drawToWindow && size == frame.outputSize && pictureSamplesFor(frame.preset.antiAliasing) == 0;
    if (direct)
    {
        // Off-screen targets are not needed while drawing directly, so their memory is given back;
        // ensureSceneTarget makes them again if the settings change.
        releaseTarget(m_scene);
        releaseTarget(m_resolve);
    }
    else
        ensureSceneTarget(size, frame.preset.antiAliasing);
    return direct;
}

// The counters restart before the early return, so a window without area reports nothing drawn
// instead of the last frame's numbers.
void GlRenderer::draw(const RenderFrame& frame)
{
    m_drawCount = 0;
    m_triangleCount = 0;
    if (frame.outputSize.x <= 0 || frame.outputSize.y <= 0)
        return;
    m_cache.setFiltering(frame.preset.textureFiltering);
    uploadOverlayTextures(frame);
    if (!frame.hasCamera)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, frame.outputSize.x, frame.outputSize.y);
        // glClear obeys the depth mask, so writing must be on or the depth buffer would keep its
        // old contents.
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    else
    {
        glm::ivec2 size;
        const bool direct = ensurePictureTarget(frame, size);
        m_pictureSize = size;
        m_pictureDirect = direct;
        const glm::mat4 viewProj = frame.projection * frame.view;
        // Stays the identity without shadows. The condition below matches the frame's part of the
        // test in featuresOf, so no mesh is set to read a map that was not drawn this frame.
        glm::mat4 lightViewProj(1.0f);
        if (frame.shadows != ShadowQuality::Disable && frame.sunShadows)
            lightViewProj = drawShadowMap(frame);
        glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : m_scene.fbo);
        glViewport(0, 0, size.x, size.y);
        glDepthMask(GL_TRUE);
        // Colour is not cleared: the sky fills the pixels that the opaque meshes leave uncovered.
        glClear(GL_DEPTH_BUFFER_BIT);
        // The order matters: opaque meshes lay down the depth that the sky is tested against, and
        // blended effects and translucent meshes need the finished background behind them.
        drawMeshes(frame, viewProj, lightViewProj, false);
        drawSky(frame, viewProj);
        drawEffects(frame, viewProj);
        drawMeshes(frame, viewProj, lightViewProj, true);
        if (!direct)
            present(frame);
    }
    // Drawn after present and at the window's full size, so text and panels stay sharp when the 3D
    // picture is scaled down.
    drawOverlay(frame);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Counting comes after the passes because drawMeshes compares against this number. The cache
    // is collected every 120 counted frames, not in each one.
    if (++m_frames % 120 == 0)
        m_cache.collect();
}

} // namespace gh
