#pragma once

#include "driving/Pedal.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// The on-screen accelerator pedal (on the object named "Forward"): pressing it drives the wired truck
/// forward, releasing it lets go.
class ForwardButton : public Pedal<ForwardButton>
{
public:
    static void describe(gh::TypeBuilder<ForwardButton>&) {}
    static void press(CarUserControl& control) { control.Forward(); }
};
