/*
 * Maps a pointer position to a value between 0 and 1, and that value to the anchors of linked
 * rectangles. Pointer events write the value through follow(); the next layout pass reads it in
 * beforeLayout(), so a drag shows once layout runs again.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Events.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>

namespace gh
{

void Slider::describe(TypeBuilder<Slider>& t)
{
    t.field("value", &Slider::value)
        .field("interactable", &Slider::interactable)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("fillColor", &Slider::fillColor);
}

void Slider::setValue(float v)
{
    value = std::clamp(v, 0.0f, 1.0f);
}

float Slider::normalizedValue() const
{
    return std::clamp(value, 0.0f, 1.0f);
}

RectTransform* Slider::rectOf(const Handle<SceneObject>& target, RectLink& link)
{
    SceneObject* object = target.get();
    if (!object)
        return nullptr;
    // The version check catches components added or removed on the same object; without it the
    // cached rectangle could be out of date.
    if (link.object.get() != object || link.version != object->subtreeVersion())
    {
        link.object = target;
        link.version = object->subtreeVersion();
        link.rect = Handle<RectTransform>(object->getComponent<RectTransform>());
    }
    return link.rect.get();
}

void Slider::beforeLayout()
{
    const float v = normalizedValue();
    if (auto* rect = rectOf(fillRect, m_fillLink))
    {
        rect->anchorMin = {0.0f, 0.0f};
        rect->anchorMax = {v, 1.0f};
    }
    if (auto* rect = rectOf(handleRect, m_handleLink))
    {
        // Equal x anchors leave the handle's width to its own size, while its height spans the
        // parent.
        rect->anchorMin = {v, 0.0f};
        rect->anchorMax = {v, 1.0f};
    }
}

void Slider::draw(UiDrawContext& context)
{
    if (fillRect)
        return;
    glm::vec2 max = context.rectMax;
    max.x = context.rectMin.x + context.rectSize().x * normalizedValue();
    context.quad(context.rectMin, max, fillColor);
}

void Slider::onPointerDown(const PointerEvent& event)
{
    follow(event);
}

void Slider::onDrag(const PointerEvent& event)
{
    follow(event);
}

void Slider::follow(const PointerEvent& event)
{
    const auto* rect = object().getComponent<RectTransform>();
    if (!interactable || !rect || rect->rectSize().x <= 0.0f)
        return;
    // With a rectangle from x 100 to 300, a pointer at 150 gives 0.25; one dragged past either end
    // is clamped by setValue().
    setValue((event.position.x - rect->rectMin().x) / rect->rectSize().x);
}

} // namespace gh
