#include "RenderFixture.h"
#include "platform/render/Texture.h"
#include "platform/render/internal/GpuCache.h"

namespace
{

// The GL copy's texels, rows from the top as the texture's own are.
std::vector<std::uint8_t> readBack(unsigned id, int width, int height)
{
    unsigned framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    std::vector<std::uint8_t> gl(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, gl.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    std::vector<std::uint8_t> rows(gl.size());
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(gl.data() + (height - 1 - y) * stride, stride, rows.data() + y * stride);
    return rows;
}

// A changed rectangle alone is uploaded again: texels changed outside it without saying so keep their old
// GL copy, until the whole image is marked changed.
TEST_F(RenderFixture, AChangedRectangleOfATextureIsUploadedAlone)
{
    constexpr int kW = 16, kH = 8;
    auto texture = std::make_shared<gh::Texture>(kW, kH, std::vector<std::uint8_t>(kW * kH * 4, 10));
    texture->mipmaps = false;
    gh::GpuCache cache;
    const unsigned id = cache.texture(texture);
    ASSERT_EQ(readBack(id, kW, kH), texture->pixels());

    // New texels numbered by row, so a rectangle put in upside down shows.
    for (size_t i = 0; i < texture->pixels().size(); ++i)
        texture->pixels()[i] = static_cast<std::uint8_t>(100 + i / (kW * 4));
    const gh::TexelRect rect{3, 1, 5, 2};
    texture->markDirty(rect);
    ASSERT_EQ(cache.texture(texture), id);
    const std::vector<std::uint8_t> copy = readBack(id, kW, kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            ASSERT_EQ(copy[(size_t(y) * kW + x) * 4], inside ? 100 + y : 10) << x << ", " << y;
        }

    texture->markDirty();
    (void)cache.texture(texture);
    EXPECT_EQ(readBack(id, kW, kH), texture->pixels());
}

} // namespace
