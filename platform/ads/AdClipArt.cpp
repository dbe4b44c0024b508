/*
 * Paints one frame of the house ad from the clip's time alone, so the same time and rectangle give
 * the same picture. AdClipArt::draw wraps the context in a Painter, which scales a 720-unit-high
 * picture to the widget's rectangle, and passes it to the scene functions from back to front.
 * Later quads cover earlier ones, so the order of the calls is part of the picture. Apart from the
 * disc texture, built on first use and then shared, nothing is kept between frames.
 */
#include "platform/ads/AdClipArt.h"

#include "platform/render/Texture.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace gh
{

namespace
{
constexpr float kTwoPi = 6.2831853f;
// Shared by the lane dashes and the coins, so both pass at the same speed: 576 units a second in a
// picture 1280 units wide.
constexpr float kRoadSpeed = 0.45f; // road widths per second

/// A white disc with a soft edge, for wheels, coins, the sun and smoke.
const std::shared_ptr<Texture>& discTexture()
{
    // Built by the first caller and kept for the rest of the program, so later discs reuse one
    // texture.
    static const std::shared_ptr<Texture> disc = []
    {
        constexpr int kSize = 128;
        // Every byte starts at 255 and the loop writes alpha only, which leaves the colour white
        // right up to the soft edge.
        std::vector<std::uint8_t> rgba(kSize * kSize * 4, 255);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const float dx = (x + 0.5f) / kSize * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / kSize * 2.0f - 1.0f;
                // The distance inside the rim, in texels: one unit of radius is 64 texels, so the
                // edge fades over a single texel. At radius 0.99 it is 0.01 * 64 = 0.64, an alpha
                // of 163; beyond the rim the clamp gives 0.
                const float edge = std::clamp((1.0f - std::sqrt(dx * dx + dy * dy)) * kSize * 0.5f, 0.0f, 1.0f);
                rgba[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(edge * 255.0f);
            }
        auto texture = std::make_shared<Texture>(kSize, kSize, std::move(rgba));
        texture->repeat = false;
        return texture;
    }();
    return disc;
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float t)
{
    return a + (b - a) * t;
}

/// Draws in a frame of 720 units of height, origin at the picture's lower-left corner.
class Painter
{
public:
    Painter(UiDrawContext& context) : m_context(context), m_origin(context.rectMin)
    {
        // Height fixes the scale and width follows from it: a 1920 by 1080 rectangle gives a unit
        // of 1.5 and a picture 1280 units wide. Scene code must place things by width(), not by a
        // fixed 1280.
        m_unit = context.rectSize().y / 720.0f;
        m_width = context.rectSize().x / m_unit;
    }
    [[nodiscard]] float width() const { return m_width; }
    void box(glm::vec2 min, glm::vec2 max, glm::vec4 color) const
    {
        m_context.quad(m_origin + min * m_unit, m_origin + max * m_unit, color);
    }
    void disc(glm::vec2 centre, glm::vec2 radius, glm::vec4 color) const
    {
        m_context.quad(m_origin + (centre - radius) * m_unit, m_origin + (centre + radius) * m_unit, color,
                       discTexture());
    }

private:
    // Borrowed, so a painter must not outlive the draw call that supplied the context.
    UiDrawContext& m_context;
    glm::vec2 m_origin;
    float m_unit = 1.0f;
    float m_width = 1280.0f;
};

void drawSky(const Painter& p, float t)
{
    const glm::vec4 low{1.0f, 0.55f, 0.25f, 1.0f}, high{0.1f, 0.12f, 0.32f, 1.0f};
    constexpr int kBands = 8;
    for (int i = 0; i < kBands; ++i)
    {
        const float y0 = 300.0f + i * 420.0f / kBands;
        // Eight bands of 52.5 units fill the sky from 300 to 720. Each reaches one unit into the
        // next, which hides seams from rounding.
        p.box({0, y0}, {p.width(), y0 + 420.0f / kBands + 1.0f}, mix(low, high, i / float(kBands - 1)));
    }
    const float sunY = 360.0f + 14.0f * t;
    // The wide, faint disc goes first so that it shows as a glow around the solid sun.
    p.disc({p.width() * 0.78f, sunY}, glm::vec2(92.0f), {1.0f, 0.75f, 0.35f, 0.35f});
    p.disc({p.width() * 0.78f, sunY}, glm::vec2(66.0f), {1.0f, 0.86f, 0.45f, 1.0f});
    // Hills drift slowly behind the road.
    for (int i = 0; i < 5; ++i)
    {
        const float span = p.width() + 600.0f;
        // The span is 600 units wider than the picture and starts at -300, so a hill, 260 units to
        // each side of its centre, wraps while out of sight. Adding four spans keeps the fmod
        // argument positive, since fmod takes the sign of its first argument; at width 1280 that
        // lasts 250 seconds.
        const float x = std::fmod(i * 380.0f - t * 30.0f + span * 4.0f, span) - 300.0f;
        // The centre lies on the horizon at 300; drawRoad later covers the lower half of each
        // ellipse.
        p.disc({x, 300.0f}, {260.0f, 120.0f + 30.0f * (i % 2)}, {0.22f, 0.14f, 0.3f, 1.0f});
    }
}

void drawRoad(const Painter& p, float t)
{
    p.box({0, 0}, {p.width(), 300.0f}, {0.12f, 0.2f, 0.13f, 1.0f});
    p.box({0, 60.0f}, {p.width(), 250.0f}, {0.17f, 0.17f, 0.19f, 1.0f});
    p.box({0, 244.0f}, {p.width(), 250.0f}, {0.85f, 0.85f, 0.8f, 1.0f});
    p.box({0, 60.0f}, {p.width(), 66.0f}, {0.85f, 0.85f, 0.8f, 1.0f});
    constexpr float kDash = 90.0f;
    // The dash pattern repeats every 180 units, so only the remainder matters. At width 1280 and
    // one second, 576 leaves 36 and the first dash starts at -36, partly off the left edge, which
    // leaves no gap there.
    const float shift = std::fmod(t * kRoadSpeed * p.width(), kDash * 2.0f);
    for (float x = -shift; x < p.width(); x += kDash * 2.0f)
        p.box({x, 151.0f}, {x + kDash, 159.0f}, {0.95f, 0.8f, 0.2f, 1.0f});
}

void drawCoins(const Painter& p, float t)
{
    constexpr int kCoins = 6;
    const float span = p.width() + 200.0f;
    for (int i = 0; i < kCoins; ++i)
    {
        const float x = std::fmod(i * span / kCoins - t * kRoadSpeed * p.width() + span * 8.0f, span) - 100.0f;
        const float y = 108.0f + 8.0f * std::sin(t * 5.0f + i);
        // A spinning coin: its width follows the cosine of its turn.
        const float half = 4.0f + 22.0f * std::fabs(std::cos(t * 4.0f + i * 0.7f));
        // The half width runs from 4 to 26, so a coin seen edge-on stays a sliver instead of
        // vanishing, and face-on it is a true circle. The inner disc scales with it to keep the
        // rim in proportion.
        p.disc({x, y}, {half, 26.0f}, {0.8f, 0.55f, 0.05f, 1.0f});
        p.disc({x, y}, {half * 0.72f, 19.0f}, {1.0f, 0.85f, 0.25f, 1.0f});
    }
}

void drawWheel(const Painter& p, glm::vec2 centre, float turn)
{
    p.disc(centre, glm::vec2(30.0f), {0.06f, 0.06f, 0.07f, 1.0f});
    p.disc(centre, glm::vec2(15.0f), {0.7f, 0.72f, 0.76f, 1.0f});
    for (int k = 0; k < 3; ++k)
    {
        // Three bolts 120 degrees apart, on a circle between the hub (15) and the tyre's rim (30);
        // without them the turning would not show.
        const float a = turn + k * kTwoPi / 3.0f;
        p.disc(centre + glm::vec2(std::cos(a), std::sin(a)) * 21.0f, glm::vec2(4.0f), {0.5f, 0.5f, 0.55f, 1.0f});
    }
}

void drawTruck(const Painter& p, float t)
{
    // It rolls in from the left, eases to a stop near the middle, then idles on its springs.
    const float arrive = std::clamp(t / 1.4f, 0.0f, 1.0f);
    // Cubic ease-out: halfway through the 1.4 seconds, ease is already 1 - 0.125 = 0.875.
    const float ease = 1.0f - (1.0f - arrive) * (1.0f - arrive) * (1.0f - arrive);
    // The truck's farthest part, the headlamp glow, ends 420 units from its origin, so at -420 it
    // starts just out of view. At width 1280 it stops at 440.
    const float x = -420.0f + (p.width() * 0.5f - 200.0f + 420.0f) * ease;
    // The swing shrinks from 3 units on arrival to 1.2 at rest.
    const float bounce = 3.0f * std::sin(t * 13.0f) * (0.4f + 0.6f * (1.0f - ease));
    const glm::vec2 o{x, 168.0f};
    // Depends on time, not on x, so the wheels keep turning while the truck stands still and the
    // road slides past.
    const float turn = -(t * 9.0f);

    // Exhaust puffs rise from the stack and fade.
    for (int i = 0; i < 6; ++i)
    {
        // Six puffs a sixth of a cycle apart, each living 0.625 seconds. Opacity reaches 0 as age
        // nears 1, so the jump back to the stack is not seen.
        const float age = std::fmod(t * 1.6f + i / 6.0f, 1.0f);
        p.disc(o + glm::vec2(300.0f - 160.0f * age, 210.0f + 90.0f * age + bounce), glm::vec2(10.0f + 26.0f * age),
               {0.8f, 0.8f, 0.85f, 0.55f * (1.0f - age)});
    }
    // Added to the body parts only; the wheels are placed from o alone and stay level while the
    // body rocks.
    const glm::vec2 b{0.0f, bounce};
    p.box(o + b + glm::vec2(-10.0f, 22.0f), o + b + glm::vec2(392.0f, 44.0f), {0.1f, 0.1f, 0.12f, 1.0f});
    // The cargo box with its stripe.
    p.box(o + b + glm::vec2(0.0f, 44.0f), o + b + glm::vec2(250.0f, 200.0f), {0.95f, 0.55f, 0.12f, 1.0f});
    p.box(o + b + glm::vec2(0.0f, 96.0f), o + b + glm::vec2(250.0f, 116.0f), {1.0f, 0.85f, 0.25f, 1.0f});
    // The cab, its window and the exhaust stack.
    p.box(o + b + glm::vec2(258.0f, 44.0f), o + b + glm::vec2(380.0f, 156.0f), {0.78f, 0.14f, 0.12f, 1.0f});
    p.box(o + b + glm::vec2(380.0f, 44.0f), o + b + glm::vec2(392.0f, 100.0f), {0.6f, 0.1f, 0.1f, 1.0f});
    p.box(o + b + glm::vec2(318.0f, 100.0f), o + b + glm::vec2(372.0f, 146.0f), {0.6f, 0.85f, 1.0f, 1.0f});
    p.box(o + b + glm::vec2(266.0f, 156.0f), o + b + glm::vec2(278.0f, 214.0f), {0.3f, 0.3f, 0.33f, 1.0f});
    p.box(o + b + glm::vec2(384.0f, 62.0f), o + b + glm::vec2(394.0f, 84.0f), {1.0f, 0.95f, 0.7f, 1.0f});
    p.disc(o + b + glm::vec2(394.0f, 73.0f), glm::vec2(26.0f), {1.0f, 0.93f, 0.55f, 0.35f});
    for (float wx : {56.0f, 124.0f, 320.0f})
        drawWheel(p, o + glm::vec2(wx, 28.0f), turn);
}
} // namespace

void AdClipArt::draw(UiDrawContext& context)
{
    const Painter painter(context);
    drawSky(painter, time);
    drawRoad(painter, time);
    drawTruck(painter, time);
    drawCoins(painter, time);
}

} // namespace gh
