/*
 * Runs the calls bound to an action and decides whether the action answers at all; the check and
 * the run are separate, so trigger itself does not ask answers.
 */
#include "platform/input/EscapeAction.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilder.h"

namespace gh
{

void EscapeAction::describe(TypeBuilder<EscapeAction>& t)
{
    t.field("onEscape", &EscapeAction::onEscape)
        .field("whenShown", &EscapeAction::whenShown)
        .operation("Trigger", &EscapeAction::trigger);
}

bool EscapeAction::answers() const
{
    if (!isActiveAndEnabled())
        return false;
    if (!whenShown.raw())
        return true; // no condition set in the scene
    // A handle that is set but yields no object makes the action decline, not answer
    // unconditionally.
    const SceneObject* panel = whenShown.get();
    return panel && panel->activeInHierarchy();
}

void EscapeAction::trigger()
{
    invokeAll(onEscape, engine().log());
}

} // namespace gh
