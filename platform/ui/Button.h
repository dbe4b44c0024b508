#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/BoundCall.h"
#include "platform/ui/Widget.h"

#include <functional>
#include <vector>

namespace gh
{

/// A widget that runs its calls when clicked: the pointer goes down on it and comes up over it again.
/// While pressed (or not interactable) it tints the graphics of its object.
class Button : public Widget
{
public:
    static void describe(TypeBuilder<Button>& t);

    std::vector<BoundCall> onClick;                   ///< operations called on a click, in order
    bool interactable = true;                         ///< off: the button ignores the pointer and shows dimmed
    glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f}; ///< multiplies the object's colours while pressed
    glm::vec4 disabledTint{0.6f, 0.6f, 0.6f, 0.5f};   ///< multiplies them while not interactable

    /// Code listeners run after the scene's calls (the engine's own widgets and tests).
    void addListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    /// Runs the calls and listeners, as a click does.
    void click();
    [[nodiscard]] bool pressed() const { return m_pressCount > 0; }
    /// The tint this button's state gives its object.
    [[nodiscard]] glm::vec4 stateTint() const override;

    [[nodiscard]] bool handlesPointer() const override { return true; }
    [[nodiscard]] bool isRaycastTarget() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerClick(const PointerEvent& event) override;
    void onDisable() override;

private:
    std::vector<std::function<void()>> m_listeners;
    int m_pressCount = 0;
};

} // namespace gh
