#pragma once

#ifndef GEARHAUL_ENGINE_INTERNAL
#error "an engine-internal header: only platform/, the tests, benchmarks and fuzz targets include it"
#endif

#include "platform/render/internal/GpuCache.h"
#include "platform/render/internal/MeshClusters.h"
#include "platform/render/internal/MeshPrograms.h"
#include "platform/render/internal/ShaderProgram.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace gh
{

struct MeshDraw;
struct QualityPreset;
struct RenderFrame;
class Texture;

/// Draws a gathered frame with OpenGL 3.3 core: the sun's shadow map, opaque meshes, the sky behind them,
/// contact shadows, trails, particles and translucent meshes into an offscreen picture at the preset's resolution scale
/// and anti-aliasing, then draws it over the window (a window-sized picture without multisamples is drawn straight into
/// the window) and draws the 2D overlay on top. Needs the current GL context; owns its GL objects.
class GlRenderer
{
public:
    GlRenderer() = default;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;
    ~GlRenderer();

    /// Builds the shaders and buffers; false and `error` when the GL context cannot run them.
    [[nodiscard]] bool initialize(std::string& error);
    /// Draws `frame` into the window's back buffer.
    void draw(const RenderFrame& frame);

    /// Does a slice of the work the draws of `incoming` (a scene not drawn yet) need before their first frame:
    /// first the shader builds they pick, a few per call, then their meshes' and textures' uploads (the UI's
    /// textures in `incoming.textures` too), about
    /// kUploadBytesPerCall per call, then the warm-up draws (warmUp). True once nothing is left, so that its
    /// first frame uploads and builds nothing big.
    [[nodiscard]] bool prepare(const RenderFrame& incoming);
    static constexpr int kProgramsPerCall = 2;
    static constexpr size_t kUploadBytesPerCall = 2u << 20;
    static constexpr int kWarmDrawsPerCall = 1;

    /// Number of mesh draws and triangles of the last frame (without the shadow pass).
    [[nodiscard]] int lastDrawCount() const { return m_drawCount; }
    [[nodiscard]] long lastTriangleCount() const { return m_triangleCount; }

    /// Compiles and links every shader of the renderer as `dialect` (tests); false and `error` on the first
    /// that fails.
    [[nodiscard]] static bool compileAll(ShaderDialect dialect, std::string& error);

    /// Whether a GL_RENDERER string names a renderer that draws on the CPU (llvmpipe, softpipe, SwiftShader).
    /// There multisampling costs a third of a frame and each shadow tap is paid in full, so the renderer
    /// draws without multisamples and with four soft-shadow taps instead of nine; on a GPU the presets
    /// hold as they are.
    [[nodiscard]] static bool isSoftwareRenderer(std::string_view glRenderer);
    /// The GLSL dialect of a context from its GL_VERSION text ("OpenGL ES 3.0 …" or a desktop version).
    [[nodiscard]] static ShaderDialect dialectFor(std::string_view glVersion);
    [[nodiscard]] bool softwareRendering() const { return m_software; }
    /// The driver's name for the device that draws (GL_RENDERER), for the log.
    [[nodiscard]] const std::string& deviceName() const { return m_deviceName; }
    /// Multisamples of the offscreen picture the last frame was drawn into (0: none).
    [[nodiscard]] int pictureSamples() const { return m_scene.samples; }
    /// Size in pixels of the 3D picture of the last frame.
    [[nodiscard]] glm::ivec2 pictureSize() const { return m_pictureSize; }
    /// Whether the last frame's 3D picture was drawn straight into the window (no offscreen copy).
    [[nodiscard]] bool pictureDrawnDirectly() const { return m_pictureDirect; }
    /// The share of the window the 3D picture of `preset` is drawn at on this renderer.
    [[nodiscard]] float pictureScale(const QualityPreset& preset) const;
    /// The mesh shader features `d` is drawn with in `frame` on this renderer.
    [[nodiscard]] MeshFeatures featuresOf(const RenderFrame& frame, const MeshDraw& d) const;

private:
    struct Target
    {
        unsigned fbo = 0;
        unsigned color = 0; ///< a texture without multisamples, else a renderbuffer
        unsigned depth = 0;
        glm::ivec2 size{0};
        int samples = 0;
    };

    /// Multisamples the offscreen picture gets when `asked` are asked for on this renderer.
    [[nodiscard]] int pictureSamplesFor(int asked) const;
    /// Whether the window's own framebuffer can take the 3D picture (a 24-bit depth buffer, no multisamples).
    [[nodiscard]] static bool windowTakesThePicture();
    /// Makes (or drops) the offscreen picture `frame` is drawn into and gives its `size`; true when the
    /// picture is drawn straight into the window instead.
    bool ensurePictureTarget(const RenderFrame& frame, glm::ivec2& size);
    void ensureSceneTarget(glm::ivec2 size, int samples);
    /// Sizes the shadow map and sets its filtering for `frame`'s preset.
    void prepareShadowMap(const RenderFrame& frame);
    /// Draws a triangle that covers no pixel with each draw state of `incoming` not drawn with yet, at most
    /// kWarmDrawsPerCall: a driver that generates its code per draw state (llvmpipe does, at the first draw,
    /// not at link) does it now instead of in the scene's first frame. True once every state was drawn.
    [[nodiscard]] bool warmUp(const RenderFrame& incoming);
    /// One such draw of `d` into the current target.
    void warmDraw(const MeshDraw& d, MeshPrograms::Entry& entry);
    static void setPassState(bool translucent);
    void ensureShadowMap(int size);
    void releaseTarget(Target& target);
    glm::mat4 drawShadowMap(const RenderFrame& frame);
    void drawSky(const RenderFrame& frame, const glm::mat4& viewProj);
    void setFrameUniforms(ShaderProgram& p, const RenderFrame& frame, const glm::mat4& viewProj,
                          const glm::mat4& lightViewProj);
    static void setDrawUniforms(MeshPrograms::Entry& entry, const MeshDraw& d);
    void drawMeshes(const RenderFrame& frame, const glm::mat4& viewProj, const glm::mat4& lightViewProj,
                    bool translucent);
    /// Draws m_runs of the bound mesh; the number of triangles drawn.
    long drawRuns() const;
    void drawEffects(const RenderFrame& frame, const glm::mat4& viewProj);
    /// Uploads the overlay's new and changed textures (a font atlas that got glyphs) before the frame's first
    /// draw: changed behind queued draws, a software renderer would first finish those draws.
    void uploadOverlayTextures(const RenderFrame& frame);
    void drawOverlay(const RenderFrame& frame);
    void present(const RenderFrame& frame);

    MeshPrograms m_meshPrograms;
    ShaderProgram m_depth;
    ShaderProgram m_sky;
    ShaderProgram m_effect;
    ShaderProgram m_overlay;
    ShaderProgram m_overlayPlain;
    ShaderProgram m_present;
    GpuCache m_cache;
    std::shared_ptr<Texture> m_cloudTexture;
    Target m_scene;
    Target m_resolve;
    unsigned m_shadowFbo = 0;
    unsigned m_shadowTexture = 0;
    int m_shadowSize = 0;
    int m_shadowFilterMode = -1;
    unsigned m_emptyVao = 0;
    unsigned m_effectVao = 0;
    unsigned m_effectVbo = 0;
    unsigned m_overlayVao = 0;
    unsigned m_overlayVbo = 0;
    int m_maxSamples = 0;
    bool m_software = false;
    std::string m_deviceName;
    bool m_drawToWindow = false;
    bool m_pictureDirect = false;
    glm::ivec2 m_pictureSize{0};
    int m_drawCount = 0;
    long m_triangleCount = 0;
    std::vector<IndexRun> m_runs; ///< the index runs of the mesh being drawn (kept to spare allocations)
    long m_frames = 0;
    /// The draw states warmUp drew with: program, target, blending, polygon offset and texture sampling.
    std::set<std::tuple<unsigned, bool, bool, bool, unsigned>> m_warmed;
};

} // namespace gh
