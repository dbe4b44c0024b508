#pragma once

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
};

/// The 2D overlay of one frame, in drawing order (later quads on top). The UI fills it after
/// lateUpdate; the renderer draws it over the 3D picture and clears it.
class Draw2D
{
public:
    void add(Quad2D quad) { m_quads.push_back(std::move(quad)); }
    void clear() { m_quads.clear(); }
    [[nodiscard]] const std::vector<Quad2D>& quads() const { return m_quads; }

private:
    std::vector<Quad2D> m_quads;
};

} // namespace gh
