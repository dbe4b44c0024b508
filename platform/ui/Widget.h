#pragma once

#include "platform/ui/UiComponent.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace gh
{

class UiDrawContext;

/// Base of the canvas components that draw or take the pointer (images, labels, buttons, sliders …).
/// The UI system lays out the canvas, asks each widget to draw into the 2D overlay and routes pointer
/// events to the topmost one.
class Widget : public UiComponent
{
public:
    [[nodiscard]] UiRole uiRole() const final { return UiRole::Widget; }
    /// Whether a pointer that lands on this object (or bubbles up from a passive child) stops here and is
    /// delivered to this object's components.
    [[nodiscard]] virtual bool handlesPointer() const { return false; }
    /// Whether the pointer can hit this widget's rectangle at all.
    [[nodiscard]] virtual bool isRaycastTarget() const { return false; }
    /// Runs before the children of this object are laid out (a slider places its fill and handle).
    virtual void beforeLayout() { m_defaultHooks |= kDefaultBeforeLayout; }
    /// Adds this widget's quads to the overlay; the context gives its rectangle and tint.
    virtual void draw(UiDrawContext& /*context*/) { m_defaultHooks |= kDefaultDraw; }
    /// Multiplies the colours of this object and its children (a pressed button darkens).
    [[nodiscard]] virtual glm::vec4 stateTint() const
    {
        m_defaultHooks |= kDefaultStateTint;
        return glm::vec4(1.0f);
    }
    /// A pointer went down and came up again over this object.
    virtual void onPointerClick(const PointerEvent& /*event*/) {}

    // The layout's per-frame hooks that this widget's class leaves as they are here: found on their first
    // call, then skipped (an override must not call these defaults).
    static constexpr std::uint8_t kDefaultBeforeLayout = 1;
    static constexpr std::uint8_t kDefaultDraw = 2;
    static constexpr std::uint8_t kDefaultStateTint = 4;
    /// Whether the per-frame hook `hook` (one of the kDefault… bits) is known to do nothing.
    [[nodiscard]] bool skips(std::uint8_t hook) const { return (m_defaultHooks & hook) != 0; }

private:
    mutable std::uint8_t m_defaultHooks = 0;
};

} // namespace gh
