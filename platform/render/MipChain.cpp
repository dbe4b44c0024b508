/*
 * Turns an image into the list of levels that GL takes: build flips the rows so that the bottom
 * one comes first, then halves the last level again and again until it is 1 × 1.
 */
#include "platform/render/MipChain.h"

#include <algorithm>

namespace gh
{

namespace
{
// The next smaller level: a box filter over 2 × 2 texels (the last row or column counted twice when odd).
MipChain::Level halve(const MipChain::Level& above)
{
    MipChain::Level level;
    level.width = std::max(1, above.width / 2);
    level.height = std::max(1, above.height / 2);
    level.rgba.resize(static_cast<size_t>(level.width) * level.height * 4);
    auto texel = [&above](int x, int y, int c)
    {
        // The clamp acts when a side is already 1, where 2 * x + 1 would read past the edge. A
        // width of 5 gives a level 2 wide, made from columns 0 to 3.
        x = std::min(x, above.width - 1);
        y = std::min(y, above.height - 1);
        return static_cast<int>(above.rgba[(static_cast<size_t>(y) * above.width + x) * 4 + c]);
    };
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            for (int c = 0; c < 4; ++c)
            {
                const int sum = texel(2 * x, 2 * y, c) + texel(2 * x + 1, 2 * y, c) + texel(2 * x, 2 * y + 1, c) +
                                texel(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before the division rounds to the nearest value, halves upward: a sum
                // of 6 gives 2, not 1.
                level.rgba[(static_cast<size_t>(y) * level.width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return level;
}
} // namespace

std::shared_ptr<const MipChain> MipChain::build(int width, int height, const std::vector<std::uint8_t>& rowsFromTop,
                                                bool mipmapped)
{
    auto chain = std::make_shared<MipChain>();
    // An empty size or too few bytes gives a chain with no levels, not a null pointer, so callers
    // must check levels() before taking level 0.
    if (width <= 0 || height <= 0 || rowsFromTop.size() < static_cast<size_t>(width) * height * 4)
        return chain;
    Level base{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rowsFromTop.data() + (height - 1 - y) * stride, stride, base.rgba.data() + y * stride);
    chain->m_levels.push_back(std::move(base));
    // An 8 × 2 image goes on through 4 × 1 and 2 × 1 to 1 × 1, as a side that has reached 1 stays
    // there.
    while (mipmapped && (chain->m_levels.back().width > 1 || chain->m_levels.back().height > 1))
        chain->m_levels.push_back(halve(chain->m_levels.back()));
    return chain;
}

size_t MipChain::byteSize() const
{
    size_t bytes = 0;
    for (const Level& level : m_levels)
        bytes += level.rgba.size();
    return bytes;
}

} // namespace gh
