#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilder.h"

class CarUserControl;

namespace gh
{
class SceneObject;
}

/// The on-screen accelerator pedal (on the object named "Forward"): pressing it drives the wired truck
/// forward, releasing it lets go. The first pedal to wake while the slot is empty takes `instance`.
class ForwardButton : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<ForwardButton>& t);

    /// The live accelerator pedal; a destroyed pedal reads as empty.
    static inline gh::Handle<ForwardButton> instance;

    /// Wires the pedal to the CarUserControl of `player` (a truck object); nullptr or no control unwires it.
    void SetPlayer(gh::SceneObject* player);
    /// The truck input the pedal drives, or nullptr.
    [[nodiscard]] CarUserControl* player() const { return car.get(); }

    void awake() override;
    void onPointerDown(const gh::PointerEvent& event) override;
    void onPointerUp(const gh::PointerEvent& event) override;

private:
    gh::Handle<CarUserControl> car;
};
