/*
 * Turns a drag around the rectangle's centre into a clockwise angle in degrees and reports it to
 * InputSystem as a fraction of the maximum. The first pointer to press owns the wheel until it
 * lifts; once it is free, update() winds the angle back to 0. The value is published after each
 * drag, on every update and on disabling.
 */
#include "platform/input/SteeringWheel.h"

#include "platform/core/Engine.h"
#include "platform/core/Events.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Texture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>

namespace gh
{

namespace
{
constexpr float kDegrees = 57.29577951f;
// Drags closer to the centre than this (canvas units) give no usable direction.
constexpr float kMinRadius = 2.0f;
} // namespace

void SteeringWheel::describe(TypeBuilder<SteeringWheel>& t)
{
    t.field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
        .field("releasedSpeed", &SteeringWheel::releasedSpeed)
        .field("wheelTexture", &SteeringWheel::wheelTexture)
        .field("wheelColor", &SteeringWheel::wheelColor)
        .field("knobColor", &SteeringWheel::knobColor)
        .field("knobTexture", &SteeringWheel::knobTexture)
        .field("knobSize", &SteeringWheel::knobSize)
        .property("angle", &SteeringWheel::angle)
        .check(
            [](SteeringWheel& w, LoadContext& ctx)
            {
                if (w.maximumSteeringAngle <= 0.0f)
                    ctx.fail("maximumSteeringAngle must be above 0");
            });
}

float SteeringWheel::value() const
{
    // An angle of 45 with a maximum of 90 gives 0.5.
    return maximumSteeringAngle > 0.0f ? std::clamp(m_angle / maximumSteeringAngle, -1.0f, 1.0f) : 0.0f;
}

glm::vec2 SteeringWheel::centre() const
{
    const auto* rect = object().getComponent<RectTransform>();
    return rect ? rect->rectCenter() : glm::vec2(0.0f);
}

void SteeringWheel::onPointerDown(const PointerEvent& event)
{
    if (m_pointer >= 0)
        return;
    m_pointer = event.pointerId;
    // Only the direction is stored, so grabbing the rim anywhere does not make the wheel jump.
    m_last = event.position - centre();
}

void SteeringWheel::onDrag(const PointerEvent& event)
{
    if (event.pointerId != m_pointer)
        return;
    const glm::vec2 now = event.position - centre();
    if (glm::length(now) < kMinRadius || glm::length(m_last) < kMinRadius)
    {
        m_last = now;
        return;
    }
    // Counter-clockwise is positive in the y-up canvas; the wheel counts clockwise as positive.
    const float turn = std::atan2(m_last.x * now.y - m_last.y * now.x, glm::dot(m_last, now)) * kDegrees;
    // Going from (0, 10) to (10, 0) gives atan2(-100, 0), a turn of -90, and so adds 90 clockwise.
    // Clamping the stored angle means that a drag past the stop turns back at once when reversed.
    m_angle = std::clamp(m_angle - turn, -maximumSteeringAngle, maximumSteeringAngle);
    m_last = now;
    publish();
}

void SteeringWheel::onPointerUp(const PointerEvent& event)
{
    if (event.pointerId == m_pointer)
        m_pointer = -1;
}

void SteeringWheel::update()
{
    if (m_pointer < 0 && m_angle != 0.0f)
    {
        // Unscaled time lets the wheel return while the game is paused. With a step of 6, an angle
        // of 4 stops at 0 instead of swinging to -2.
        const float step = releasedSpeed * engine().time().unscaledDeltaTime();
        m_angle = m_angle > 0.0f ? std::max(0.0f, m_angle - step) : std::min(0.0f, m_angle + step);
    }
    publish();
}

void SteeringWheel::onDisable()
{
    m_pointer = -1;
    m_angle = 0.0f;
    publish();
}

void SteeringWheel::publish()
{
    if (auto* input = engine().service<InputSystem>())
        input->setWheelSteer(this, value());
}

void SteeringWheel::draw(UiDrawContext& context)
{
    const glm::vec2 size = context.rectSize();
    const float side = std::min(size.x, size.y);
    const glm::vec2 middle = (context.rectMin + context.rectMax) * 0.5f;
    if (wheelTexture)
    {
        // The angle counts clockwise; the overlay turns counter-clockwise.
        context.quad(middle - glm::vec2(side * 0.5f), middle + glm::vec2(side * 0.5f), wheelColor, wheelTexture,
                     {0.0f, 0.0f}, {1.0f, 1.0f}, -m_angle);
        return;
    }
    const float radius = side * 0.38f;
    // Sine goes to x and cosine to y, so angle 0 puts the knob at the top and 90 puts it at the
    // right.
    const float theta = m_angle / kDegrees;
    const glm::vec2 at = middle + radius * glm::vec2(std::sin(theta), std::cos(theta));
    const glm::vec2 half(side * knobSize * 0.5f);
    context.quad(at - half, at + half, knobColor, knobTexture);
}

} // namespace gh
