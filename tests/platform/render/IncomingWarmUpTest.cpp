// The renderer readies a held scene's draws (shader builds, uploads, one draw per draw state) before it goes
// live. The warm-up draws must not touch the picture.
#include "RenderFixture.h"
#include "platform/render/Light.h"

namespace
{

constexpr int kMaxPrepareCalls = 100;

class IncomingWarmUpTest : public RenderFixture
{
};

TEST_F(IncomingWarmUpTest, ReadyingTheDrawsOfAHeldSceneLeavesThePictureAsItWas)
{
    // Opaque, translucent and unlit boxes around the world origin, which stays clear: a warm-up triangle drawn
    // where its mesh lies would show there.
    addCamera({4, 1.5f, 0}, {0, 0, 0});
    scene().createObject("Sun").addComponent<gh::Light>();
    quality().setShadows(gh::ShadowQuality::All);
    addBox({0, 0, 1.8f}, {1, 1, 1}, {0.8f, 0.2f, 0.2f, 1.0f});
    addBox({0, 0, -1.8f}, {1.6f, 0.4f, 1.6f}, {0.2f, 0.2f, 0.9f, 0.5f});
    addBox({-2, 0, 0}, {0.3f, 2.0f, 0.3f}, {0.1f, 0.9f, 0.1f, 1.0f}, gh::Shading::Unlit);
    for (int level = 0; level < static_cast<int>(quality().presets().size()); ++level)
    {
        SCOPED_TRACE(level);
        quality().setQualityLevel(level);
        draw();
        const std::vector<std::uint8_t> before = pixels;
        const int draws = renderer->lastDrawCount();
        int calls = 1;
        while (!renderer->prepareIncoming(engine, scene()) && calls < kMaxPrepareCalls)
            ++calls;
        EXPECT_LT(calls, kMaxPrepareCalls) << "the warm-up never finished";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the warm-up left a GL error";
        EXPECT_EQ(window.readPixels(size), before) << "the warm-up drew into the window";
        draw();
        EXPECT_EQ(renderer->lastDrawCount(), draws);
    }
}

} // namespace
