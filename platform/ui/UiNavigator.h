#pragma once

#include "platform/core/Handle.h"

#include <glm/glm.hpp>

namespace gh
{

class Draw2D;
class Engine;
class SceneObject;
class UiSystem;

/// Moves a focus between the buttons on screen with arrow keys or a d-pad and clicks the focused one with
/// Enter or a gamepad's A, for players without a pointer. A button can take the focus when a tap at its
/// centre would reach it: running, interactable, on an enabled canvas, and not covered by a panel above it or
/// by a hidden or non-interactable group. The focused button wears a frame drawn over the interface.
class UiNavigator
{
public:
    explicit UiNavigator(Engine& engine) : m_engine(engine) {}

    /// Moves the focus to the nearest button in `direction` (x right, y up); with no focus yet, or a focus that
    /// can no longer take it, focuses the top-left button instead. False when there is no button to focus.
    bool move(UiSystem& ui, glm::vec2 direction);
    /// Clicks the focused button as a tap would; false when nothing is focused.
    bool activate(UiSystem& ui);
    /// Drops the focus (a pointer took over).
    void clear() { m_focus.reset(); }
    [[nodiscard]] SceneObject* focus() const { return m_focus.get(); }

    /// Adds the frame around the focused button (when it can still take the focus) to the overlay.
    void draw(UiSystem& ui, Draw2D& overlay) const;

private:
    [[nodiscard]] bool focusable(UiSystem& ui, SceneObject& object) const;

    Engine& m_engine;
    Handle<SceneObject> m_focus;
};

} // namespace gh
