#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/BoundCall.h"

#include <vector>

namespace gh
{

/// What the Escape key (or the back button, or a gamepad's Start) does in this scene: it runs the calls
/// named in the scene, e.g. `{"type": "EscapeAction", "onEscape": {"target": "#manager", "call":
/// "OpenWorldManager.Pause"}}`. The first running one of the scene answers.
class EscapeAction : public Component
{
public:
    static void describe(TypeBuilder<EscapeAction>& t);

    std::vector<BoundCall> onEscape; ///< operations called, in order

    /// Runs the calls, as the key does.
    void trigger();
};

} // namespace gh
