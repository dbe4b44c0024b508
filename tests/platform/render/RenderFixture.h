#pragma once

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/internal/SceneAccess.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>

// A small offscreen window, an engine with the GL renderer, and helpers to build a scene and probe the
// picture. Tests using it skip when no GL context can be had.
class RenderFixture : public ::testing::Test
{
protected:
    static constexpr int kWidth = 192;
    static constexpr int kHeight = 144;

    // One window for the whole test program: a fresh GL context per test would compile every shader
    // variant again, which costs far more than the drawing.
    static gh::Window& sharedWindow(std::string& error)
    {
        static gh::Window window;
        static std::string openError;
        static bool tried = false;
        if (!tried)
        {
            tried = true;
            gh::WindowOptions options;
            options.offscreen = true;
            // The same tests run a second time in an OpenGL ES 3.0 context (the "gles." tests).
            options.gles = std::getenv("GEARHAUL_GLES") != nullptr;
            options.width = kWidth;
            options.height = kHeight;
            (void)window.open(options, openError);
        }
        error = openError;
        return window;
    }

    void SetUp() override
    {
        if (!window.isOpen())
            GTEST_SKIP() << "no GL context: " << m_windowError;
        renderer = std::make_unique<gh::Renderer>(true);
        std::string error;
        ASSERT_TRUE(renderer->initialize(error)) << error;
        renderer->install(engine);
        engine.log().setEcho(false);
    }

    void TearDown() override
    {
        if (renderer)
            engine.removeSystem(*renderer);
        gh::SceneAccess::unload(engine.scenes().activeScene());
        renderer.reset();
    }

    gh::QualitySettings& quality() { return *engine.service<gh::QualitySettings>(); }
    gh::Scene& scene() { return engine.activeScene(); }

    gh::Camera& addCamera(const glm::vec3& position, const glm::vec3& lookAt)
    {
        gh::SceneObject& o = scene().createObject("Camera");
        o.transform().setPosition(position);
        o.transform().lookAt(lookAt);
        return o.addComponent<gh::Camera>();
    }

    gh::MeshRenderer& addBox(const glm::vec3& position, const glm::vec3& size, const glm::vec4& color,
                             gh::Shading shading = gh::Shading::Lit)
    {
        gh::SceneObject& o = scene().createObject("Box");
        o.transform().setPosition(position);
        auto& r = o.addComponent<gh::MeshRenderer>();
        r.mesh = gh::Mesh::box(size);
        auto material = std::make_shared<gh::Material>();
        material->color = color;
        material->shading = shading;
        r.setSharedMaterial(material);
        return r;
    }

    // Draws one frame and keeps its pixels.
    void draw()
    {
        renderer->setOutputSize(window.drawableSize());
        engine.runFrame(1.0f / 60.0f);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the frame left a GL error";
        pixels = window.readPixels(size);
        if (const char* dir = std::getenv("GEARHAUL_RENDER_TEST_SHOTS"))
        {
            std::string error;
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            std::string name = std::string(info->test_suite_name()) + "_" + info->name();
            for (char& c : name)
                if (c == '/')
                    c = '_';
            (void)gh::Window::writePng(std::string(dir) + "/" + name + ".png", size.x, size.y, pixels, error);
        }
    }

    // The colour at a pixel counted from the bottom left, 0 … 255 per channel.
    [[nodiscard]] glm::vec3 at(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(size.y - 1 - y) * size.x + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    [[nodiscard]] glm::vec3 at(const glm::vec2& p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
    [[nodiscard]] glm::vec3 centre() const { return at(size.x / 2, size.y / 2); }

    std::string m_windowError;
    gh::Window& window = sharedWindow(m_windowError);
    gh::Engine engine;
    std::unique_ptr<gh::Renderer> renderer;
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size{0};
};

// A pixel's brightness: the mean of its three channels.
inline float brightness(const glm::vec3& c)
{
    return (c.r + c.g + c.b) / 3.0f;
}
