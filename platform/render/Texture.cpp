#include "platform/render/Texture.h"

namespace gh
{

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : m_width(width), m_height(height), m_pixels(std::move(rgba))
{
}

void Texture::setPixels(int width, int height, std::vector<std::uint8_t> rgba)
{
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    markDirty();
}

} // namespace gh
