/*
 * Counts the pointers held down on the button, derives its tint from that count and the
 * interactable flag, and runs scene calls, then code listeners, on a click.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/reflect/TypeBuilder.h"

namespace gh
{

void Button::describe(TypeBuilder<Button>& t)
{
    t.field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("pressedTint", &Button::pressedTint)
        .field("disabledTint", &Button::disabledTint)
        .operation("Click", &Button::click);
}

// Does not check interactable; only the pointer path does.
void Button::click()
{
    invokeAll(onClick, engine().log());
    // Copied because a listener may add another, which could move the vector during the loop.
    const auto listeners = m_listeners;
    for (const auto& listener : listeners)
        listener();
}

glm::vec4 Button::stateTint() const
{
    if (!interactable)
        return disabledTint;
    return pressed() ? pressedTint : glm::vec4(1.0f);
}

void Button::onPointerDown(const PointerEvent&)
{
    if (interactable)
        ++m_pressCount;
}

void Button::onPointerUp(const PointerEvent&)
{
    // Releases count even when not interactable, so a press begun earlier still ends. The check
    // keeps ignored presses from taking the count below zero.
    if (m_pressCount > 0)
        --m_pressCount;
}

void Button::onPointerClick(const PointerEvent&)
{
    if (interactable)
        click();
}

void Button::onDisable()
{
    m_pressCount = 0;
}

} // namespace gh
