#include "platform/render/Texture.h"

#include "platform/render/MipChain.h"

#include <stb/stb_image.h>

namespace gh
{

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba))
{
}

Texture::Texture(int width, int height, Painter painter)
    : m_width(width), m_height(height), m_painter(std::move(painter))
{
}

void Texture::paint() const
{
    std::lock_guard lock(m_paintMutex);
    if (!m_painter)
        return;
    m_pixels = m_painter();
    m_painter = nullptr;
}

const std::vector<std::uint8_t>& Texture::pixels() const
{
    paint();
    return m_pixels;
}

std::vector<std::uint8_t>& Texture::pixels()
{
    paint();
    return m_pixels;
}

std::shared_ptr<const MipChain> Texture::mipChain() const
{
    paint();
    std::lock_guard lock(m_paintMutex);
    const unsigned version = m_version.load();
    if (!m_mipChain || m_mipChainVersion != version)
    {
        m_mipChain = MipChain::build(m_width, m_height, m_pixels);
        m_mipChainVersion = version;
    }
    return m_mipChain;
}

bool Texture::pixelsMade() const
{
    std::lock_guard lock(m_paintMutex);
    return !m_painter;
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    {
        std::lock_guard lock(m_paintMutex);
        m_painter = nullptr;
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    markDirty();
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path, std::string& error)
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data)
    {
        const char* why = stbi_failure_reason();
        error = "texture '" + path + "': " + (why ? why : "cannot be read");
        return nullptr;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(width, height, std::move(pixels));
}

} // namespace gh
