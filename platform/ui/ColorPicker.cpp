/*
 * Keeps a colour as hue, saturation, value and alpha, converts it to and from RGB, draws the
 * chooser and turns pointer positions back into those numbers. Drawing and pointer handling both
 * divide the rectangle with partsOf(), so the part that is hit is the part that is shown. A press
 * stores its part in m_dragging, and drags keep going to that part until the next press. Both
 * textures are built while drawing; the square is repainted when the hue differs from the one it
 * was made for.
 */
#include "platform/ui/ColorPicker.h"

#include "platform/core/Events.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>

namespace gh
{

namespace
{
constexpr int kSquareTexels = 32;
constexpr int kHueTexels = 64;
constexpr int kAlphaSteps = 16;
const glm::vec4 kMarker{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kMarkerEdge{0.0f, 0.0f, 0.0f, 1.0f};

// Channels must lie in 0 … 1: 0.5 is stored as 128, while a value outside would not fit the byte.
// `pixels` must already be large enough for `index`.
void putTexel(std::vector<std::uint8_t>& pixels, size_t index, const glm::vec3& rgb)
{
    pixels[index * 4 + 0] = static_cast<std::uint8_t>(std::lround(rgb.r * 255.0f));
    pixels[index * 4 + 1] = static_cast<std::uint8_t>(std::lround(rgb.g * 255.0f));
    pixels[index * 4 + 2] = static_cast<std::uint8_t>(std::lround(rgb.b * 255.0f));
    pixels[index * 4 + 3] = 255;
}
} // namespace

void ColorPicker::describe(TypeBuilder<ColorPicker>& t)
{
    t.field("hue", &ColorPicker::hue)
        .field("saturation", &ColorPicker::saturation)
        .field("value", &ColorPicker::value)
        .field("alpha", &ColorPicker::alpha)
        .property("color", &ColorPicker::color);
}

glm::vec3 ColorPicker::hsvToRgb(float h, float s, float v)
{
    // Wraps the hue into one turn: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    s = std::clamp(s, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    // The circle has six sectors; i selects the order of the channels and f is the way through the
    // sector. Hue 0.25 gives 1.5, so i = 1 and f = 0.5, and at full saturation and value the
    // result is {0.5, 1, 0}.
    const float sector = h * 6.0f;
    // A tiny negative hue can round up to exactly 1 above, giving sector 6; the remainder brings
    // it back to red.
    const int i = static_cast<int>(sector) % 6;
    const float f = sector - std::floor(sector);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (i)
    {
        case 0:
            return {v, t, p};
        case 1:
            return {q, v, p};
        case 2:
            return {p, v, t};
        case 3:
            return {p, q, v};
        case 4:
            return {t, p, v};
        default:
            return {v, p, q};
    }
}

glm::vec4 ColorPicker::color() const
{
    // A hue of exactly 1 is red again, not a wrap to 0 through floor rounding surprises.
    const float h = hue >= 1.0f ? 0.0f : std::max(0.0f, hue);
    // hsvToRgb() clamps saturation and value itself, but it would wrap a hue of -0.1 to 0.9, so
    // the hue is limited beforehand.
    return glm::vec4(hsvToRgb(h, saturation, value), std::clamp(alpha, 0.0f, 1.0f));
}

void ColorPicker::setColor(const glm::vec4& rgba)
{
    const glm::vec3 c = glm::clamp(glm::vec3(rgba), 0.0f, 1.0f);
    const float maxC = std::max({c.r, c.g, c.b});
    const float minC = std::min({c.r, c.g, c.b});
    const float delta = maxC - minC;
    value = maxC;
    // Black would divide 0 by 0 here, so it gets saturation 0.
    saturation = maxC > 0.0f ? delta / maxC : 0.0f;
    // Greys and black have no hue, so the previous one stays and the square does not jump to red.
    if (delta > 0.0f)
    {
        float h = 0.0f;
        // The strongest channel sets the base (red 0, green 2, blue 4) and the other two shift it
        // by at most 1. {1, 0, 0.5} gives -0.5, which is -0.083 of a turn and is lifted to 0.917.
        if (maxC == c.r)
            h = std::fmod((c.g - c.b) / delta, 6.0f);
        else if (maxC == c.g)
            h = (c.b - c.r) / delta + 2.0f;
        else
            h = (c.r - c.g) / delta + 4.0f;
        h /= 6.0f;
        hue = h < 0.0f ? h + 1.0f : h;
    }
    alpha = std::clamp(rgba.a, 0.0f, 1.0f);
}

// The columns share the full height and split the width, with gaps between them. At width 200 the
// square covers 0 … 144, the hue bar 154 … 174 and the alpha bar 180 … 200.
ColorPicker::Layout ColorPicker::partsOf(glm::vec2 min, glm::vec2 max)
{
    const float w = max.x - min.x;
    Layout l;
    l.svMin = min;
    l.svMax = {min.x + w * 0.72f, max.y};
    l.hueMin = {min.x + w * 0.77f, min.y};
    l.hueMax = {min.x + w * 0.87f, max.y};
    l.alphaMin = {min.x + w * 0.90f, min.y};
    l.alphaMax = max;
    return l;
}

void ColorPicker::refreshSquare()
{
    // The hue bar does not depend on the current colour, so it is built once.
    if (!m_hueBar)
    {
        std::vector<std::uint8_t> pixels(kHueTexels * 4);
        // Rows run from the top: the top row is the end of the hue circle.
        for (int row = 0; row < kHueTexels; ++row)
            putTexel(pixels, row, hsvToRgb(1.0f - (row + 0.5f) / kHueTexels, 1.0f, 1.0f));
        m_hueBar = std::make_shared<Texture>(1, kHueTexels, std::move(pixels));
        m_hueBar->repeat = false;
    }
    // The clamped hue is both compared and stored, so the exact comparison holds as long as the
    // hue rests.
    const float h = std::clamp(hue, 0.0f, 1.0f);
    if (m_square && h == m_squareHue)
        return;
    std::vector<std::uint8_t> pixels(kSquareTexels * kSquareTexels * 4);
    for (int row = 0; row < kSquareTexels; ++row)
        for (int col = 0; col < kSquareTexels; ++col)
        {
            // Dividing by the size less one reaches exactly 0 and 1 in the outer texels: white at
            // the top left, the pure hue at the top right, black along the bottom.
            const float s = col / float(kSquareTexels - 1);
            const float v = 1.0f - row / float(kSquareTexels - 1);
            putTexel(pixels, size_t(row) * kSquareTexels + col, hsvToRgb(h, s, v));
        }
    if (!m_square)
    {
        m_square = std::make_shared<Texture>(kSquareTexels, kSquareTexels, std::move(pixels));
        m_square->repeat = false;
    }
    else
        m_square->setPixels(kSquareTexels, kSquareTexels, std::move(pixels));
    m_squareHue = h;
}

void ColorPicker::draw(UiDrawContext& context)
{
    // Has to come first: both textures are null until it has run.
    refreshSquare();
    const Layout l = partsOf(context.rectMin, context.rectMax);
    // Half a texel in from each edge, so the corners show the pure end colours.
    const float inset = 0.5f / kSquareTexels;
    context.quad(l.svMin, l.svMax, glm::vec4(1.0f), m_square, {inset, inset}, {1.0f - inset, 1.0f - inset});
    context.quad(l.hueMin, l.hueMax, glm::vec4(1.0f), m_hueBar);
    const glm::vec4 c = color();
    const float stepHeight = (l.alphaMax.y - l.alphaMin.y) / kAlphaSteps;
    for (int i = 0; i < kAlphaSteps; ++i)
    {
        // Each strip shows the alpha at its middle, from 0.03125 at the bottom to 0.96875 at the
        // top, with the current colour's own alpha left out.
        const float a = (i + 0.5f) / kAlphaSteps;
        const glm::vec2 min{l.alphaMin.x, l.alphaMin.y + stepHeight * i};
        context.quad(min, {l.alphaMax.x, min.y + stepHeight}, glm::vec4(glm::vec3(c), a));
    }
    // Markers: a small box on the square, bars across the hue and alpha columns.
    const float m = std::max(2.0f, (l.svMax.x - l.svMin.x) * 0.03f);
    // Fields can hold values outside 0 … 1; clamping keeps the markers on their parts.
    const glm::vec2 sv{l.svMin.x + (l.svMax.x - l.svMin.x) * std::clamp(saturation, 0.0f, 1.0f),
                       l.svMin.y + (l.svMax.y - l.svMin.y) * std::clamp(value, 0.0f, 1.0f)};
    // The dark box is one unit larger on each side and drawn first, so it remains as an outline
    // around the white one.
    context.quad(sv - glm::vec2(m + 1.0f), sv + glm::vec2(m + 1.0f), kMarkerEdge);
    context.quad(sv - glm::vec2(m), sv + glm::vec2(m), kMarker);
    const float hueY = l.hueMin.y + (l.hueMax.y - l.hueMin.y) * std::clamp(hue, 0.0f, 1.0f);
    context.quad({l.hueMin.x - 1.0f, hueY - 1.5f}, {l.hueMax.x + 1.0f, hueY + 1.5f}, kMarker);
    const float alphaY = l.alphaMin.y + (l.alphaMax.y - l.alphaMin.y) * std::clamp(alpha, 0.0f, 1.0f);
    context.quad({l.alphaMin.x - 1.0f, alphaY - 1.5f}, {l.alphaMax.x + 1.0f, alphaY + 1.5f}, kMarker);
}

void ColorPicker::onPointerDown(const PointerEvent& event)
{
    const auto* rect = object().getComponent<RectTransform>();
    // Cleared before anything else, so a press in a gap or without a rectangle leaves later drags
    // without effect.
    m_dragging = Part::None;
    if (!rect)
        return;
    const Layout l = partsOf(rect->rectMin(), rect->rectMax());
    const glm::vec2 p = event.position;
    // Only x decides. At width 200, a press 150 from the left falls between square and hue bar and
    // selects nothing.
    if (p.x <= l.svMax.x)
        m_dragging = Part::SaturationValue;
    else if (p.x >= l.hueMin.x && p.x <= l.hueMax.x)
        m_dragging = Part::Hue;
    else if (p.x >= l.alphaMin.x)
        m_dragging = Part::Alpha;
    apply(m_dragging, p);
}

void ColorPicker::onDrag(const PointerEvent& event)
{
    apply(m_dragging, event.position);
}

void ColorPicker::apply(Part part, glm::vec2 position)
{
    // The rectangle is read anew for each event, so a drag follows a layout that changes under it.
    const auto* rect = object().getComponent<RectTransform>();
    if (!rect || part == Part::None)
        return;
    const Layout l = partsOf(rect->rectMin(), rect->rectMax());
    // A pointer dragged past an edge holds the value at 0 or 1, and a part without extent yields 0
    // instead of a division by zero.
    auto fraction = [](float p, float lo, float hi)
    { return hi > lo ? std::clamp((p - lo) / (hi - lo), 0.0f, 1.0f) : 0.0f; };
    switch (part)
    {
        case Part::SaturationValue:
            saturation = fraction(position.x, l.svMin.x, l.svMax.x);
            value = fraction(position.y, l.svMin.y, l.svMax.y);
            break;
        case Part::Hue:
            hue = fraction(position.y, l.hueMin.y, l.hueMax.y);
            break;
        case Part::Alpha:
            alpha = fraction(position.y, l.alphaMin.y, l.alphaMax.y);
            break;
        case Part::None:
            break;
    }
}

} // namespace gh
