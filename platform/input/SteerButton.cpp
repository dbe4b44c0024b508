/*
 * Counts the pointers on an on-screen button and reports its direction, or 0 when none is left, to
 * InputSystem, which adds it to the steering sum.
 */
#include "platform/input/SteerButton.h"

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"

namespace gh
{

void SteerButton::describe(TypeBuilder<SteerButton>& t)
{
    t.field("direction", &SteerButton::direction)
        .check(
            [](SteerButton& b, LoadContext& ctx)
            {
                if (b.direction < -1.0f || b.direction > 1.0f)
                    ctx.fail("direction must be within -1 … 1, got " + std::to_string(b.direction));
            });
}

void SteerButton::onPointerDown(const PointerEvent&)
{
    ++m_holds;
    publish();
}

void SteerButton::onPointerUp(const PointerEvent&)
{
    // A release may follow onDisable(); a count of -1 would make the next press read as not held.
    if (m_holds > 0)
        --m_holds;
    publish();
}

void SteerButton::onDisable()
{
    m_holds = 0;
    publish();
}

void SteerButton::publish()
{
    if (auto* input = engine().service<InputSystem>())
        input->setButtonSteer(this, held() ? direction : 0.0f);
}

} // namespace gh
