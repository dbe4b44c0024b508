#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/UiComponent.h"

#include <glm/glm.hpp>

namespace gh
{

/// The rectangle of a widget inside its parent's rectangle, in canvas units (origin bottom left).
/// The anchors mark fractions of the parent's rectangle; the pivot is the point of this rectangle that
/// sits at `anchoredPosition` from the anchors' reference point. With both anchors at one point `size`
/// is the rectangle's size; with anchors apart it is added to their span (0 fills the span exactly).
class RectTransform : public UiComponent
{
public:
    [[nodiscard]] UiRole uiRole() const override { return UiRole::Rect; }
    static void describe(TypeBuilder<RectTransform>& t);

    glm::vec2 anchorMin{0.5f, 0.5f};  ///< fractions of the parent rectangle, 0 … 1
    glm::vec2 anchorMax{0.5f, 0.5f};  ///< fractions of the parent rectangle, 0 … 1
    glm::vec2 pivot{0.5f, 0.5f};      ///< fraction of this rectangle
    glm::vec2 anchoredPosition{0.0f}; ///< canvas units from the anchor reference point to the pivot
    glm::vec2 size{100.0f, 100.0f};   ///< canvas units (see above)
    /// Off: nothing of this rectangle's subtree is drawn and the pointer passes through it, while its
    /// objects stay active (a screen slid out of view, say).
    bool visible = true;

    /// Places the rectangle inside the parent's; stores and returns it.
    void layout(glm::vec2 parentMin, glm::vec2 parentMax);
    /// Sets the rectangle directly (a canvas root covers its canvas).
    void place(glm::vec2 min, glm::vec2 max)
    {
        m_min = min;
        m_max = max;
    }
    /// Lower-left corner of the last layout, canvas units.
    [[nodiscard]] glm::vec2 rectMin() const { return m_min; }
    /// Upper-right corner of the last layout, canvas units.
    [[nodiscard]] glm::vec2 rectMax() const { return m_max; }
    [[nodiscard]] glm::vec2 rectCenter() const { return (m_min + m_max) * 0.5f; }
    [[nodiscard]] glm::vec2 rectSize() const { return m_max - m_min; }
    /// Window pixels per canvas unit at the last layout.
    [[nodiscard]] float canvasScale() const { return m_scale; }
    void setCanvasScale(float scale) { m_scale = scale; }

private:
    glm::vec2 m_min{0.0f};
    glm::vec2 m_max{0.0f};
    float m_scale = 1.0f;
};

} // namespace gh
