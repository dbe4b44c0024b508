#pragma once

#include "platform/render/Draw2D.h"

#include <glm/glm.hpp>
#include <memory>

namespace gh
{

class FontAtlas;
class Texture;

/// What a widget needs to draw itself: its rectangle in canvas units, the canvas scale to window pixels,
/// the colour multiplier of its canvas groups and state (alpha, pressed tint), and the overlay.
class UiDrawContext
{
public:
    UiDrawContext(Draw2D& out, FontAtlas* font) : m_out(out), m_font(font) {}

    glm::vec2 rectMin{0.0f}; ///< canvas units, origin bottom left
    glm::vec2 rectMax{0.0f}; ///< canvas units
    float scale = 1.0f;      ///< window pixels per canvas unit
    glm::vec4 tint{1.0f};    ///< multiplies every colour drawn (group alpha, pressed buttons)

    /// The UI font (nullptr when it could not be opened).
    [[nodiscard]] FontAtlas* font() const { return m_font; }
    [[nodiscard]] glm::vec2 rectSize() const { return rectMax - rectMin; }

    /// Adds a quad given in canvas units, turned `degrees` counter-clockwise about its centre; skipped when it
    /// ends up invisible or empty.
    void quad(glm::vec2 min, glm::vec2 max, const glm::vec4& color, std::shared_ptr<Texture> texture = nullptr,
              glm::vec2 uvMin = {0.0f, 0.0f}, glm::vec2 uvMax = {1.0f, 1.0f}, float degrees = 0.0f)
    {
        const glm::vec4 c = color * tint;
        if (c.a <= 0.0f || max.x <= min.x || max.y <= min.y)
            return;
        m_out.add(Quad2D{min * scale, max * scale, uvMin, uvMax, c, std::move(texture), glm::radians(degrees)});
    }

private:
    Draw2D& m_out;
    FontAtlas* m_font;
};

} // namespace gh
