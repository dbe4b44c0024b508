#pragma once

#include "platform/reflect/AssetRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gh
{

/// An RGBA8 image. Made on any thread (loaded from PNG or filled by code); the renderer uploads it to
/// the GPU lazily on the main thread and again after `markDirty`. Shared as an asset by name.
class Texture : public Asset
{
public:
    Texture() = default;
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    /// Reads a PNG file; returns nullptr and sets `error` when it cannot.
    static std::shared_ptr<Texture> loadPng(const std::string& path, std::string& error);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    /// Pixels, rows from the top, 4 bytes each. Texture coordinate v = 0 is the bottom row, v = 1 the top.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    [[nodiscard]] std::vector<std::uint8_t>& pixels() { return m_pixels; }
    /// Whether there is a pixel for every texel (an empty or short image draws as plain white).
    [[nodiscard]] bool complete() const
    {
        return m_width > 0 && m_height > 0 && m_pixels.size() >= static_cast<size_t>(m_width) * m_height * 4;
    }
    /// Replaces the image (size may change).
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// The pixels changed: upload again before the next draw.
    void markDirty() { ++m_version; }
    /// Bumped on every change; the renderer compares it with what it uploaded.
    [[nodiscard]] unsigned version() const { return m_version; }

    /// Whether the image repeats beyond 0 … 1 texture coordinates (else clamps).
    bool repeat = true;
    /// Whether it is filtered smoothly (else nearest texel).
    bool smooth = true;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    unsigned m_version = 1;
};

} // namespace gh
