#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilder.h"

class CarUserControl;

namespace gh
{
class SceneObject;
}

/// The on-screen brake and reverse pedal (on the object named "Backward"): pressing it brakes or reverses the wired
/// truck, releasing it lets go. The first pedal to wake while the slot is empty takes `instance`.
class BackButton : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<BackButton>& t);

    /// The live brake/reverse pedal; a destroyed pedal reads as empty.
    static inline gh::Handle<BackButton> instance;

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
