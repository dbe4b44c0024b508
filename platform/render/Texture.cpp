/*
 * Holds an RGBA8 image whose pixels may be made late, and tells a copy holder what has changed
 * since its version. Readers of the pixels go through paint(), which runs a waiting painter once.
 * Both forms of markDirty() raise m_version, by which mipChain() sees that its levels are old and
 * changedSince() picks the part to copy. Code that writes through pixels() must therefore call
 * markDirty() afterwards.
 */
#include "platform/render/Texture.h"

#include "platform/render/MipChain.h"

#include <algorithm>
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
    // Runs with the lock held: a second thread waits and then finds the pixels made. The painter
    // must not read this same texture, as the mutex is not recursive.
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
    // Must come before the lock, because paint() takes the same mutex.
    paint();
    std::lock_guard lock(m_paintMutex);
    // Read before building, so a version raised meanwhile makes the levels count as old.
    const unsigned version = m_version.load();
    if (!m_mipChain || m_mipChainVersion != version)
    {
        m_mipChain = MipChain::build(m_width, m_height, m_pixels, mipmaps);
        m_mipChainVersion = version;
    }
    return m_mipChain;
}

void Texture::readyForUpload() const
{
    if (complete())
        (void)mipChain();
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
        // A painter left waiting would overwrite the new pixels at the next read.
        m_painter = nullptr;
    }
    m_width = width;
    m_height = height;
    m_pixels = std::move(rgba);
    markDirty();
}

namespace
{
// Changed rectangles kept; a copy older than the oldest one kept takes the whole image again.
constexpr size_t kKeptRects = 64;
} // namespace

void Texture::markDirty()
{
    ++m_version;
    m_changedRects.clear();
    // Copies older than this version now get nullopt and take the whole image.
    m_rectsFrom = m_version;
}

void Texture::markDirty(const TexelRect& rect)
{
    ++m_version;
    if (m_changedRects.size() == kKeptRects)
    {
        // If the dropped rectangle made version 6, a copy at 6 already has it and can still be
        // updated in part; one at 5 cannot.
        m_rectsFrom = m_changedRects.front().first;
        m_changedRects.erase(m_changedRects.begin());
    }
    m_changedRects.emplace_back(m_version, rect);
}

std::optional<TexelRect> Texture::changedSince(unsigned version) const
{
    if (version < m_rectsFrom || version > m_version)
        return std::nullopt;
    // The bounds start inside out, so with no match the result is empty. Rectangles (2, 2, 4, 4)
    // and (10, 0, 2, 2) join to (2, 0, 10, 6).
    int x0 = m_width, y0 = m_height, x1 = 0, y1 = 0;
    for (const auto& [made, rect] : m_changedRects)
        if (made > version && rect.width > 0 && rect.height > 0)
        {
            x0 = std::min(x0, rect.x);
            y0 = std::min(y0, rect.y);
            x1 = std::max(x1, rect.x + rect.width);
            y1 = std::max(y1, rect.y + rect.height);
        }
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width);
    y1 = std::min(y1, m_height);
    if (x1 <= x0 || y1 <= y0)
        return TexelRect{};
    return TexelRect{x0, y0, x1 - x0, y1 - y0};
}

std::shared_ptr<Texture> Texture::loadPng(const std::string& path, std::string& error)
{
    // The header is read now (a file that is no image is refused here); the pixels are decoded when first
    // read, so a texture that is never drawn (headless) costs no decoding.
    int width = 0, height = 0, channels = 0;
    if (!stbi_info(path.c_str(), &width, &height, &channels))
    {
        const char* why = stbi_failure_reason();
        error = "texture '" + path + "': " + (why ? why : "cannot be read");
        return nullptr;
    }
    return std::make_shared<Texture>(width, height,
                                     [path]()
                                     {
                                         int w = 0, h = 0, n = 0;
                                         // The 4 asks for RGBA whatever channels the file has.
                                         stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
                                         if (!data)
                                             return std::vector<std::uint8_t>(); // draws as plain white
                                         std::vector<std::uint8_t> pixels(data, data + size_t(w) * h * 4);
                                         stbi_image_free(data);
                                         return pixels;
                                     });
}

} // namespace gh
