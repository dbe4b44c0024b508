#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

struct _TTF_Font;

namespace gh
{

class Texture;

/// One rasterised glyph of the atlas, measured in pixels of its size.
struct Glyph
{
    glm::vec2 offset{0.0f}; ///< lower-left corner of the glyph's picture from the pen on the baseline (y up)
    glm::vec2 size{0.0f};   ///< picture size; 0 for blanks
    glm::vec2 uvMin{0.0f};  ///< atlas coordinates of the lower-left corner
    glm::vec2 uvMax{0.0f};
    float advance = 0.0f; ///< pen movement to the next glyph
};

/// Glyphs of one TrueType font (SDL2_ttf), rasterised on demand at whole pixel sizes into one shared
/// RGBA texture (white, coverage in alpha) that the overlay draws from. Main thread only.
class FontAtlas
{
public:
    static constexpr int kAtlasSize = 1024; ///< texture width and height in texels

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// Opens the font file; false and `error` when it cannot.
    [[nodiscard]] bool open(const std::string& path, std::string& error);
    [[nodiscard]] bool isOpen() const { return !m_path.empty(); }

    /// The glyph of `codepoint` at `pixelSize` (rasterised now if new), or nullptr when the font has none.
    [[nodiscard]] const Glyph* glyph(char32_t codepoint, int pixelSize);
    /// Extra pen movement between two glyphs, pixels.
    [[nodiscard]] float kerning(char32_t previous, char32_t codepoint, int pixelSize);
    /// Distance from the baseline to the top of the tallest glyphs, pixels.
    [[nodiscard]] float ascent(int pixelSize);
    /// Distance between two baselines, pixels.
    [[nodiscard]] float lineSkip(int pixelSize);

    /// The atlas texture (shared with the quads that use it).
    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return m_texture; }
    /// Bumped whenever the atlas is cleared to make room; glyphs taken before are no longer valid.
    [[nodiscard]] unsigned generation() const { return m_generation; }

private:
    [[nodiscard]] _TTF_Font* font(int pixelSize);
    [[nodiscard]] Glyph rasterise(char32_t codepoint, int pixelSize);
    void clear();

    std::string m_path;
    bool m_ttfStarted = false;
    std::map<int, _TTF_Font*> m_fonts;
    std::unordered_map<std::uint64_t, Glyph> m_glyphs;
    std::shared_ptr<Texture> m_texture;
    int m_penX = 1;
    int m_penY = 1;
    int m_rowHeight = 0;
    unsigned m_generation = 0;
};

} // namespace gh
