#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace gh
{

/// An RGBA8 image and its smaller levels down to 1 × 1, ready for upload: rows from the bottom, as GL takes
/// them. Made on any thread (a loader thread makes them for the textures of the scenes it builds), so that
/// the main thread only hands the levels to GL.
class MipChain
{
public:
    struct Level
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba; ///< width × height × 4 bytes, rows from the bottom
    };

    /// The chain of a width × height image given with rows from the top; each level halves the one above
    /// (at least 1 texel), every texel the rounded mean of the 2 × 2 texels it covers. Without `mipmapped`
    /// the chain is the image alone.
    [[nodiscard]] static std::shared_ptr<const MipChain>
    build(int width, int height, const std::vector<std::uint8_t>& rowsFromTop, bool mipmapped = true);

    /// Level 0 is the image itself.
    [[nodiscard]] const std::vector<Level>& levels() const { return m_levels; }
    /// Bytes of every level together.
    [[nodiscard]] size_t byteSize() const;

private:
    std::vector<Level> m_levels;
};

} // namespace gh
