#include "driving/SwipeRotate.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/input/Axes.h"
#include "platform/reflect/TypeBuilder.h"

namespace
{
// Degrees to radians; it scales an angle already in degrees, as the turn has always been tuned.
constexpr float kTurnScale = 0.017453292f;
} // namespace

void SwipeRotate::describe(gh::TypeBuilder<SwipeRotate>& t)
{
    t.field("rotationSpeed", &SwipeRotate::rotationSpeed);
}

void SwipeRotate::onPointerDown(const gh::PointerEvent&)
{
    m_dragging = true;
}

void SwipeRotate::onPointerUp(const gh::PointerEvent&)
{
    m_dragging = false;
}

void SwipeRotate::update()
{
    if (!m_dragging)
        return;
    const gh::Axes* axes = engine().service<gh::Axes>();
    const float h = axes ? axes->get("Mouse X") : 0.0f;
    transform().rotate(glm::vec3(0.0f, -(h * rotationSpeed * kTurnScale), 0.0f));
}
