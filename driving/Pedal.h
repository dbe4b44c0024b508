#pragma once

#include "driving/CarUserControl.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

/// What the two on-screen pedals share: the process-wide slot of the live pedal of each kind (the first
/// to wake while its slot is empty takes it; a destroyed pedal reads as empty), the truck they are wired
/// to, and the pointer handlers. `Self` says what a press does (`Self::press`).
template <typename Self> class Pedal : public gh::Component
{
public:
    /// The live pedal of this kind; a destroyed pedal reads as empty.
    static inline gh::Handle<Self> instance;

    /// Wires the pedal to the CarUserControl of `player` (a truck object); nullptr or no control unwires it.
    void SetPlayer(gh::SceneObject* player)
    {
        car = gh::Handle<CarUserControl>(player ? player->getComponent<CarUserControl>() : nullptr);
    }
    /// The truck input the pedal drives, or nullptr.
    [[nodiscard]] CarUserControl* player() const { return car.get(); }

    void awake() override
    {
        if (!instance)
            instance = gh::Handle<Self>(static_cast<Self*>(this));
    }
    void onPointerDown(const gh::PointerEvent&) override
    {
        // A pedal not (or no longer) wired to a truck does nothing.
        if (CarUserControl* control = car.get())
            Self::press(*control);
    }
    void onPointerUp(const gh::PointerEvent&) override
    {
        if (CarUserControl* control = car.get())
            control->PointerUp();
    }

private:
    gh::Handle<CarUserControl> car;
};
