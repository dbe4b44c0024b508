#include "platform/input/EscapeAction.h"

#include "platform/core/Engine.h"

namespace gh
{

void EscapeAction::describe(TypeBuilder<EscapeAction>& t)
{
    t.field("onEscape", &EscapeAction::onEscape).operation("Trigger", &EscapeAction::trigger);
}

void EscapeAction::trigger()
{
    invokeAll(onEscape, engine().log());
}

} // namespace gh
