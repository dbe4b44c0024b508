#include "platform/render/Texture.h"

#include <stb/stb_image.h>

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
