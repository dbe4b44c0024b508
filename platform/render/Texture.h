#pragma once

#include "platform/reflect/AssetRegistry.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace gh
{

class MipChain;

/// A rectangle of texels, rows counted from the top as the pixels are.
struct TexelRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// An RGBA8 image. Made on any thread (loaded from PNG or filled by code); the renderer uploads it to
/// the GPU lazily on the main thread and again after `markDirty`. Shared as an asset by name.
/// A texture painted by code may be painted lazily: its size is known at once, its pixels are made when
/// first read (the GPU upload, a picture test), so a scene that never draws it (headless) never pays.
class Texture : public Asset
{
public:
    /// Makes the pixels of a texture painted by code: width × height × 4 bytes, rows from the top.
    using Painter = std::function<std::vector<std::uint8_t>()>;

    Texture() = default;
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    /// A width × height texture whose pixels `painter` makes when they are first read. Any thread.
    Texture(int width, int height, Painter painter);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A PNG file's texture: its size is read now, its pixels are decoded when first read (a file whose
    /// pixels then cannot be decoded draws as plain white). Returns nullptr and sets `error` when the file
    /// is missing or holds no image.
    static std::shared_ptr<Texture> loadPng(const std::string& path, std::string& error);

    [[nodiscard]] int width() const { return m_width; }
    [[nodiscard]] int height() const { return m_height; }
    /// Pixels, rows from the top, 4 bytes each. Texture coordinate v = 0 is the bottom row, v = 1 the top.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const;
    [[nodiscard]] std::vector<std::uint8_t>& pixels();
    /// Whether the pixels are made (false only for a lazily painted texture not read yet).
    [[nodiscard]] bool pixelsMade() const;
    /// Whether there is a pixel for every texel (an empty or short image draws as plain white). A lazily
    /// painted texture is painted here: it is asked when the texture is about to be drawn.
    [[nodiscard]] bool complete() const
    {
        return m_width > 0 && m_height > 0 && pixels().size() >= static_cast<size_t>(m_width) * m_height * 4;
    }
    /// Replaces the image (size may change).
    void setPixels(int width, int height, std::vector<std::uint8_t> rgba);
    /// The pixels changed: upload again before the next draw.
    void markDirty();
    /// Only the texels of `rect` changed: a copy made before may take just those.
    void markDirty(const TexelRect& rect);
    /// Bumped on every change; the renderer compares it with what it uploaded.
    [[nodiscard]] unsigned version() const { return m_version.load(); }
    /// The rectangle holding every change made after `version` (empty when there was none), or nullopt
    /// when the whole image must be taken again: it changed as a whole, or too long ago to tell.
    [[nodiscard]] std::optional<TexelRect> changedSince(unsigned version) const;
    /// The image as GL takes it, with its mip levels unless `mipmaps` is off, made on first call for each
    /// version (painting the texture if need be). Any thread: the loader thread makes it ahead for the
    /// scene it builds.
    [[nodiscard]] std::shared_ptr<const MipChain> mipChain() const;
    /// Paints the texture and makes its mip levels now, as the loader thread does for the scene it builds:
    /// the upload on the main thread then finds them made (the levels are cached by version).
    void readyForUpload() const;

    /// Whether the image repeats beyond 0 … 1 texture coordinates (else clamps).
    bool repeat = true;
    /// Whether it is filtered smoothly (else nearest texel).
    bool smooth = true;
    /// Whether the GPU copy has a mip chain for smooth minification; without one a changed rectangle is
    /// uploaded alone, with nothing to rebuild (the font atlas, drawn at its own size, changes often).
    bool mipmaps = true;

private:
    /// Runs the painter if the pixels are still to be made.
    void paint() const;

    int m_width = 0;
    int m_height = 0;
    mutable std::vector<std::uint8_t> m_pixels;
    mutable Painter m_painter;
    mutable std::mutex m_paintMutex;
    mutable std::shared_ptr<const MipChain> m_mipChain; ///< guarded by m_paintMutex
    mutable unsigned m_mipChainVersion = 0;
    std::atomic<unsigned> m_version{1};
    /// The rectangles changed since version m_rectsFrom, oldest first, each with the version it made.
    std::vector<std::pair<unsigned, TexelRect>> m_changedRects;
    unsigned m_rectsFrom = 1;
};

} // namespace gh
