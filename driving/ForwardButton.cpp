/*
 * Keeps the first pedal to wake in a shared slot and passes presses and releases to the truck
 * control found by SetPlayer().
 */
#include "driving/ForwardButton.h"

#include "driving/CarUserControl.h"
#include "platform/core/SceneObject.h"

void ForwardButton::describe(gh::TypeBuilder<ForwardButton>&)
{
}

void ForwardButton::awake()
{
    if (!instance)
        instance = gh::Handle<ForwardButton>(this);
}

void ForwardButton::SetPlayer(gh::SceneObject* player)
{
    car = gh::Handle<CarUserControl>(player ? player->getComponent<CarUserControl>() : nullptr);
}

void ForwardButton::onPointerDown(const gh::PointerEvent&)
{
    // A pedal not (or no longer) wired to a truck does nothing.
    if (CarUserControl* control = car.get())
        control->Forward();
}

void ForwardButton::onPointerUp(const gh::PointerEvent&)
{
    // Looked up again on release, because the truck may have gone since the press.
    if (CarUserControl* control = car.get())
        control->PointerUp();
}
