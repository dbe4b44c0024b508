/*
 * Turns UTF-8 text into quads of atlas glyphs and draws them in one colour. Layout works in window
 * pixels, then stores the quads in canvas units from the rectangle's lower-left corner, so moving
 * or recolouring the label needs no new layout. draw() compares the m_laid values with the current
 * ones and calls layoutText() when one differs or the atlas has a new generation.
 */
#include "platform/ui/Label.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/UiDrawContext.h"

#include <cmath>

namespace gh
{

namespace
{
// Decodes UTF-8; a broken sequence reads as U+FFFD and decoding goes on after it.
std::u32string decodeUtf8(const std::string& s)
{
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();)
    {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte tell how many bytes follow; -1 marks a byte that cannot
        // start a character, such as a stray continuation byte.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Keeps the payload bits of the first byte; each following byte adds six. C3 A9 starts as
        // 3 and becomes 3 * 64 + 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k)
        {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2)
                ok = false;
            else
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        if (!ok)
        {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so an intact character right after a broken start is
            // still read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}
} // namespace

void Label::describe(TypeBuilder<Label>& t)
{
    t.field("text", &Label::text)
        .field("fontSize", &Label::fontSize)
        .field("color", &Label::color)
        .field("alignment", &Label::alignment)
        .field("verticalAlignment", &Label::verticalAlignment)
        .field("raycastTarget", &Label::raycastTarget);
}

void Label::draw(UiDrawContext& context)
{
    FontAtlas* font = context.font();
    if (!font || text.empty())
        return;
    const glm::vec2 size = context.rectSize();
    if (text != m_laidText || size != m_laidSize || fontSize != m_laidFontSize || context.scale != m_laidScale ||
        alignment != m_laidAlignment || verticalAlignment != m_laidVertical || font->generation() != m_laidGeneration)
    {
        layoutText(context);
        // Rasterising may have cleared a full atlas half-way: lay out once more on the fresh one.
        if (font->generation() != m_laidGeneration)
            layoutText(context);
    }
    for (const GlyphQuad& q : m_quads)
        context.quad(context.rectMin + q.min, context.rectMin + q.max, color, font->texture(), q.uvMin, q.uvMax);
}

void Label::layoutText(UiDrawContext& context)
{
    FontAtlas& font = *context.font();
    // Taken before any glyph is fetched, so that a clear during this layout shows up in draw() as
    // a difference. Taken afterwards, quads pointing at wiped texels would pass as current.
    m_laidGeneration = font.generation();
    m_laidText = text;
    m_laidSize = context.rectSize();
    m_laidFontSize = fontSize;
    m_laidScale = context.scale;
    m_laidAlignment = alignment;
    m_laidVertical = verticalAlignment;
    m_quads.clear();

    const float scale = context.scale > 0.0f ? context.scale : 1.0f;
    // Glyphs are rasterised at their final window size, at least 1: font size 14 at scale 1.5 asks
    // for 21 pixels.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    const float toCanvas = 1.0f / scale;
    const std::u32string codepoints = decodeUtf8(text);

    // Lines and their widths in pixels; each glyph and its kerning with the one before it on its line are
    // looked up once, here.
    struct Step
    {
        float kerning = 0.0f;
        bool present = false;
        Glyph glyph;
    };
    std::vector<Step> steps(codepoints.size());
    std::vector<std::pair<size_t, size_t>> lines;
    std::vector<float> widths;
    size_t start = 0;
    for (size_t i = 0; i <= codepoints.size(); ++i)
    {
        if (i < codepoints.size() && codepoints[i] != U'\n')
            continue;
        float width = 0.0f;
        for (size_t k = start; k < i; ++k)
        {
            Step& step = steps[k];
            if (k > start)
                step.kerning = font.kerning(codepoints[k - 1], codepoints[k], px);
            width += step.kerning;
            if (const Glyph* g = font.glyph(codepoints[k], px))
            {
                step.present = true;
                // Copied, because a later lookup in this loop may clear the atlas and leave the
                // pointer dangling.
                step.glyph = *g;
                width += g->advance;
            }
        }
        lines.emplace_back(start, i);
        widths.push_back(width);
        start = i + 1;
    }

    const float lineSkip = font.lineSkip(px);
    const float ascent = font.ascent(px);
    const float blockHeight = lineSkip * static_cast<float>(lines.size());
    const glm::vec2 rectPx = m_laidSize * scale;
    // Measured upwards from the bottom edge: a block 40 high in a rectangle of 100 has its top at
    // 100, 70 or 40 for top, middle and bottom. Taller text overflows.
    float top = rectPx.y;
    if (verticalAlignment == VerticalAlignment::Middle)
        top = (rectPx.y + blockHeight) * 0.5f;
    else if (verticalAlignment == VerticalAlignment::Bottom)
        top = blockHeight;

    for (size_t l = 0; l < lines.size(); ++l)
    {
        float pen = 0.0f;
        if (alignment == TextAlignment::Center)
            pen = (rectPx.x - widths[l]) * 0.5f;
        else if (alignment == TextAlignment::Right)
            pen = rectPx.x - widths[l];
        // Whole pixels for the line start and the baseline keep the glyph texels from being
        // smeared across two pixels by a fractional start.
        pen = std::round(pen);
        const float baseline = std::round(top - ascent - lineSkip * static_cast<float>(l));
        for (size_t k = lines[l].first; k < lines[l].second; ++k)
        {
            const Step& step = steps[k];
            // Adds the same kerning and advances as the width pass above, so centred and
            // right-aligned lines end where their width says.
            pen += step.kerning;
            if (!step.present)
                continue;
            const Glyph& g = step.glyph;
            // Blanks get no quad but still move the pen.
            if (g.size.x > 0.0f)
            {
                const glm::vec2 min{pen + g.offset.x, baseline + g.offset.y};
                m_quads.push_back({min * toCanvas, (min + g.size) * toCanvas, g.uvMin, g.uvMax});
            }
            pen += g.advance;
        }
    }
}

} // namespace gh
