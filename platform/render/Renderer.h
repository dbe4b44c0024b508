#pragma once

#include "platform/core/EngineSystem.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace gh
{

class Engine;
class GlRenderer;
struct RenderFrame;
class Scene;

/// Draws the active and persistent scenes from the current camera, then the 2D overlay (`Draw2D`), into
/// the window's back buffer at the end of each frame. Made without GL it is the null renderer of
/// headless runs: it draws nothing and only empties the overlay list. Add it after the UI system, so
/// that the overlay is filled when it draws.
class Renderer : public EngineSystem
{
public:
    /// `gpu`: a GL context is current and stays current while the renderer lives.
    explicit Renderer(bool gpu);
    ~Renderer() override;

    /// Builds the shaders (GL only); false and `error` when they cannot be built.
    [[nodiscard]] bool initialize(std::string& error);
    /// Adds the renderer to `engine` and gives the engine the `Draw2D` and `QualitySettings` services
    /// when it has none yet. The null renderer marks the overlay unseen.
    void install(Engine& engine);
    [[nodiscard]] bool drawsWithGpu() const { return static_cast<bool>(m_gl); }
    /// The GL renderer (nullptr for the null renderer).
    [[nodiscard]] const GlRenderer* gl() const { return m_gl.get(); }

    /// Size of the window's drawable in pixels (set it every frame, before runFrame).
    void setOutputSize(glm::ivec2 size) { m_outputSize = size; }
    [[nodiscard]] glm::ivec2 outputSize() const { return m_outputSize; }

    void render(Engine& engine) override;
    /// Builds the shaders and uploads the meshes and textures the incoming scene draws, a slice a frame,
    /// so that its first frame does not stall on them (GL only).
    [[nodiscard]] bool prepareIncoming(Engine& engine, Scene& scene) override;

    /// Mesh draws and triangles of the last frame (0 for the null renderer).
    [[nodiscard]] int lastDrawCount() const;
    [[nodiscard]] long lastTriangleCount() const;

    /// Gathers the draws the dormant `scene` will make once it goes live and its starts have switched the
    /// objects they name (Preparable::addStartSwitches), as far as they are known before it wakes (also
    /// without GL; tests and tools). Sets no camera and no output size.
    static void gatherIncoming(Engine& engine, Scene& scene, RenderFrame& incoming);
    /// Gathers what `engine`'s scenes would draw this frame (also without GL; tests and tools).
    void gather(Engine& engine, RenderFrame& frame) const;

private:
    /// Adds the scene's meshes, particles (quads facing the camera: `right`, `up`) and trails to `frame`.
    void gatherScene(Scene& scene, RenderFrame& frame, const glm::vec3& right, const glm::vec3& up) const;

    std::unique_ptr<GlRenderer> m_gl;
    glm::ivec2 m_outputSize{1280, 720};
};

} // namespace gh
