/*
 * Rasterises glyphs with SDL_ttf, packs them in rows into one square texture and remembers each by
 * code point and size. Until open() succeeds, glyph lookups give nullptr and the measures 0. Fonts
 * are opened once per pixel size and kept for later glyphs. When the texture is full, all glyphs
 * are dropped and m_generation rises, so a caller that keeps glyphs must compare generation() and
 * fetch them again.
 */
#include "platform/ui/FontAtlas.h"

#include "platform/render/Texture.h"

#include <SDL2/SDL_ttf.h>
#include <algorithm>

namespace gh
{

namespace
{
constexpr int kPadding = 1; // texels between glyphs, so smooth filtering does not bleed
constexpr int kMaxPixelSize = 512;

std::uint64_t glyphKey(char32_t codepoint, int pixelSize)
{
    // The size fills the upper 32 bits and the code point the lower 32, so different pairs cannot
    // share a key.
    return (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
}
} // namespace

FontAtlas::FontAtlas()
    : m_texture(std::make_shared<Texture>(kAtlasSize, kAtlasSize,
                                          std::vector<std::uint8_t>(size_t(kAtlasSize) * kAtlasSize * 4, 0)))
{
    m_texture->repeat = false;
    m_texture->smooth = true;
    // Glyphs are drawn at the size they were rasterised at: no mip chain to rebuild for each new glyph.
    m_texture->mipmaps = false;
}

FontAtlas::~FontAtlas()
{
    // Fonts must be closed while SDL_ttf is still running, hence before TTF_Quit().
    for (auto& [size, f] : m_fonts)
        TTF_CloseFont(f);
    if (m_ttfStarted)
        TTF_Quit();
}

bool FontAtlas::open(const std::string& path, std::string& error)
{
    if (!m_ttfStarted)
    {
        if (TTF_Init() != 0)
        {
            error = std::string("font: SDL_ttf cannot start: ") + TTF_GetError();
            return false;
        }
        m_ttfStarted = true;
    }
    // Tried before the old fonts are closed, so a failed open() leaves the previous font and its
    // glyphs in use. The probe then serves as the font for size 16.
    TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
    if (!probe)
    {
        error = "font '" + path + "': " + TTF_GetError();
        return false;
    }
    for (auto& [size, f] : m_fonts)
        TTF_CloseFont(f);
    m_fonts.clear();
    m_fonts[16] = probe;
    m_path = path;
    // The stored glyphs belong to the old font; the new generation makes labels lay out again.
    clear();
    return true;
}

TTF_Font* FontAtlas::font(int pixelSize)
{
    if (m_path.empty())
        return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = m_fonts.find(pixelSize); it != m_fonts.end())
        return it->second;
    TTF_Font* f = TTF_OpenFont(m_path.c_str(), pixelSize);
    if (f)
        m_fonts[pixelSize] = f;
    return f;
}

const Glyph* FontAtlas::glyph(char32_t codepoint, int pixelSize)
{
    const std::uint64_t key = glyphKey(codepoint, pixelSize);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return &it->second;
    TTF_Font* f = font(pixelSize);
    // rasterise() uses the font unchecked, so a missing one has to be caught here.
    if (!f || !TTF_GlyphIsProvided32(f, codepoint))
        return nullptr;
    Glyph g = rasterise(codepoint, pixelSize);
    // Stored only after rasterising, which may clear the map. The pointer survives later
    // insertions, since unordered_map does not move its elements, but not a clear().
    return &m_glyphs.emplace(glyphKey(codepoint, pixelSize), g).first->second;
}

Glyph FontAtlas::rasterise(char32_t codepoint, int pixelSize)
{
    TTF_Font* f = font(pixelSize);
    Glyph g;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(f, codepoint, &minX, &maxX, &minY, &maxY, &advance);
    g.advance = static_cast<float>(advance);
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(f, codepoint, SDL_Color{255, 255, 255, 255});
    // The advance is already set, so a glyph without a picture still moves the pen.
    if (!surface)
        return g;
    // This format puts alpha in the top byte of each 32-bit texel, where coverage() reads it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba)
        return g;
    SDL_LockSurface(rgba);
    auto coverage = [&](int x, int y)
    {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    // The tight box of the inked texels.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (coverage(x, y) > 0)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // A blank such as a space leaves x1 at -1: it takes no room and keeps size 0.
    if (x1 >= x0)
    {
        const int w = x1 - x0 + 1;
        const int h = y1 - y0 + 1;
        // With the pen at 1000, a glyph 30 wide would end at 1031 with its padding, so it opens a
        // new row below the tallest glyph of this one.
        if (m_penX + w + kPadding > kAtlasSize)
        {
            m_penX = kPadding;
            m_penY += m_rowHeight + kPadding;
            m_rowHeight = 0;
        }
        if (m_penY + h + kPadding > kAtlasSize || w + 2 * kPadding > kAtlasSize)
        {
            // Full: start over; labels notice the new generation and ask again.
            clear();
            // Too large even for the empty atlas: the glyph is returned with its advance but no
            // picture.
            if (h + 2 * kPadding > kAtlasSize || w + 2 * kPadding > kAtlasSize)
            {
                SDL_UnlockSurface(rgba);
                SDL_FreeSurface(rgba);
                return g;
            }
        }
        auto& pixels = m_texture->pixels();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const size_t i = (size_t(m_penY + y) * kAtlasSize + size_t(m_penX + x)) * 4;
                pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
                pixels[i + 3] = coverage(x0 + x, y0 + y);
            }
        m_texture->markDirty(TexelRect{m_penX, m_penY, w, h});
        // The rendered picture puts the pen start at column max(0, -minX) and the baseline at row ascent.
        const int penColumn = std::max(0, -minX);
        const int baselineRow = TTF_FontAscent(f);
        // Surface rows count downwards and offsets upwards. With an ascent of 12, a last inked row
        // of 11 gives 0, resting on the baseline, and 14 gives -3, below it.
        g.offset = {static_cast<float>(x0 - penColumn), static_cast<float>(baselineRow - (y1 + 1))};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        const float s = 1.0f / kAtlasSize;
        // v is flipped because texel row 0 is the top: ten rows from row 1 span v from 1 - 11/1024
        // to 1 - 1/1024.
        g.uvMin = {m_penX * s, 1.0f - (m_penY + h) * s};
        g.uvMax = {(m_penX + w) * s, 1.0f - m_penY * s};
        m_penX += w + kPadding;
        m_rowHeight = std::max(m_rowHeight, h);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return g;
}

float FontAtlas::kerning(char32_t previous, char32_t codepoint, int pixelSize)
{
    TTF_Font* f = font(pixelSize);
    return f ? static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, previous, codepoint)) : 0.0f;
}

float FontAtlas::ascent(int pixelSize)
{
    TTF_Font* f = font(pixelSize);
    return f ? static_cast<float>(TTF_FontAscent(f)) : 0.0f;
}

float FontAtlas::lineSkip(int pixelSize)
{
    TTF_Font* f = font(pixelSize);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 0.0f;
}

void FontAtlas::clear()
{
    m_glyphs.clear();
    std::fill(m_texture->pixels().begin(), m_texture->pixels().end(), std::uint8_t{0});
    m_texture->markDirty();
    m_penX = kPadding;
    m_penY = kPadding;
    m_rowHeight = 0;
    // Pointers from glyph() dangle from here on, and this count is how callers learn of it.
    ++m_generation;
}

} // namespace gh
