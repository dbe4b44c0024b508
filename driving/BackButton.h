#pragma once

#include "driving/Pedal.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The on-screen brake and reverse pedal (on the object named "Backward"): pressing it brakes the wired
/// truck, or reverses it once slow; releasing it lets go.
class BackButton : public Pedal<BackButton>
{
public:
    static void describe(gh::TypeBuilder<BackButton>&) {}
    static void press(CarUserControl& control) { control.Backward(); }
};
