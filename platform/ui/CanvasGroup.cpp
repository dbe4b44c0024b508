/*
 * Registers the group's fields for loading and limits alpha when it is read, leaving the stored
 * number as it was set.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/reflect/TypeBuilder.h"

#include <algorithm>

namespace gh
{

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t)
{
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

float CanvasGroup::effectiveAlpha() const
{
    return std::clamp(alpha, 0.0f, 1.0f);
}

} // namespace gh
