/*
 * Passes presses and releases of the pedal to the truck's CarUserControl, which SetPlayer has to
 * supply first.
 */
#include "driving/BackButton.h"

#include "driving/CarUserControl.h"
#include "platform/core/SceneObject.h"

void BackButton::describe(gh::TypeBuilder<BackButton>&)
{
}

void BackButton::awake()
{
    // A pedal that wakes while instance is already set leaves it alone.
    if (!instance)
        instance = gh::Handle<BackButton>(this);
}

void BackButton::SetPlayer(gh::SceneObject* player)
{
    // A null player, or one without a CarUserControl, unwires the pedal.
    car = gh::Handle<CarUserControl>(player ? player->getComponent<CarUserControl>() : nullptr);
}

void BackButton::onPointerDown(const gh::PointerEvent&)
{
    // A pedal not (or no longer) wired to a truck does nothing.
    if (CarUserControl* control = car.get())
        control->Backward();
}

void BackButton::onPointerUp(const gh::PointerEvent&)
{
    if (CarUserControl* control = car.get())
        control->PointerUp();
}
