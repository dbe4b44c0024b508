/*
 * Computes a widget's rectangle from its parent's corners one axis at a time, so the parent must
 * already be placed.
 */
#include "platform/ui/RectTransform.h"

#include "platform/reflect/TypeBuilder.h"

namespace gh
{

void RectTransform::describe(TypeBuilder<RectTransform>& t)
{
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("size", &RectTransform::size)
        .field("visible", &RectTransform::visible);
}

void RectTransform::layout(glm::vec2 parentMin, glm::vec2 parentMax)
{
    const glm::vec2 parentSize = parentMax - parentMin;
    const glm::vec2 aMin = parentMin + anchorMin * parentSize;
    const glm::vec2 aMax = parentMin + anchorMax * parentSize;
    // Along one axis, a parent from 0 to 200 with both anchors 0.5, pivot 0, offset 10 and size 50
    // gives pivotPoint 110 and a rectangle from 110 to 160.
    const glm::vec2 rectSize = (aMax - aMin) + size;
    const glm::vec2 pivotPoint = aMin + (aMax - aMin) * pivot + anchoredPosition;
    m_min = pivotPoint - rectSize * pivot;
    m_max = m_min + rectSize;
}

} // namespace gh
