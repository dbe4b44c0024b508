#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Turns its object about its own up axis while a pointer that went down on the object's collider is
/// held, by the pointer's horizontal movement ("Mouse X") each frame: a drag to the right turns it left.
class SwipeRotate : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<SwipeRotate>& t);
    void update() override;
    void onPointerDown(const gh::PointerEvent& event) override;
    void onPointerUp(const gh::PointerEvent& event) override;
    void onDisable() override { m_dragging = false; }

    float rotationSpeed = 100.0f; ///< scale of the turn per unit of pointer movement

private:
    bool m_dragging = false;
};
