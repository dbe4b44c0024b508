#pragma once

#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace gh
{

class Texture;

/// One textured, tinted rectangle of the 2D overlay, in canvas pixels of the window (origin bottom left).
struct Quad2D
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f, 0.0f};
    glm::vec2 uvMax{1.0f, 1.0f};
    glm::vec4 color{1.0f};
    /// nullptr draws plain colour. The list keeps the texture alive for the frame.
    std::shared_ptr<Texture> texture;
    /// Radians counter-clockwise about the rectangle's centre; 0 keeps it axis-aligned.
    float rotation = 0.0f;

    /// The four corners in drawing order (lower left, lower right, upper right, upper left before the
    /// turn), each with its texture coordinate.
    [[nodiscard]] std::array<glm::vec2, 4> corners() const
    {
        std::array<glm::vec2, 4> out{min, glm::vec2(max.x, min.y), max, glm::vec2(min.x, max.y)};
        if (rotation == 0.0f)
            return out;
        const glm::vec2 centre = (min + max) * 0.5f;
        const float c = std::cos(rotation), s = std::sin(rotation);
        for (glm::vec2& p : out)
        {
            const glm::vec2 d = p - centre;
            p = centre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y);
        }
        return out;
    }
    [[nodiscard]] std::array<glm::vec2, 4> cornerUvs() const
    {
        return {uvMin, glm::vec2(uvMax.x, uvMin.y), uvMax, glm::vec2(uvMin.x, uvMax.y)};
    }
};

/// The 2D overlay of one frame, in drawing order (later quads on top). The UI fills it after
/// lateUpdate; the renderer draws it over the 3D picture and clears it.
class Draw2D
{
public:
    void add(Quad2D quad) { m_quads.push_back(std::move(quad)); }
    void clear() { m_quads.clear(); }
    [[nodiscard]] const std::vector<Quad2D>& quads() const { return m_quads; }

    /// Whether anything draws the overlay. The null renderer of headless runs marks it unseen, and the UI
    /// then leaves it empty: no glyph is rasterised for a picture nobody makes.
    [[nodiscard]] bool seen() const { return m_seen; }
    void setSeen(bool seen) { m_seen = seen; }

private:
    std::vector<Quad2D> m_quads;
    bool m_seen = true;
};

} // namespace gh
