#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/BoundCall.h"

#include <vector>

namespace gh
{

/// What the Escape key (or the back button, or a gamepad's Start or Back) does in this scene: it runs the
/// calls named in the scene, e.g. `{"type": "EscapeAction", "onEscape": {"target": "#manager", "call":
/// "LevelScript.Pause"}}`. The first running one of the scene, in object and component order, that
/// answers does: one with `whenShown` set answers only while that object is shown, so a panel's own action
/// (close it, go back a screen) stands before the scene's general one.
class EscapeAction : public Component
{
public:
    static void describe(TypeBuilder<EscapeAction>& t);

    std::vector<BoundCall> onEscape; ///< operations called, in order
    Handle<SceneObject> whenShown;   ///< when set, this action answers only while the object is shown

    /// Running, and its `whenShown` object (if any) is active in the hierarchy.
    [[nodiscard]] bool answers() const;

    /// Runs the calls, as the key does.
    void trigger();
};

} // namespace gh
