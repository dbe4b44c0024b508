#pragma once

#include "platform/core/Component.h"

namespace gh
{

/// What a canvas component is to the layout pass, so one cast per component tells it everything.
enum class UiRole
{
    Widget,    ///< draws or takes the pointer (Widget)
    Rect,      ///< RectTransform
    Group,     ///< CanvasGroup
    CanvasRoot ///< Canvas
};

/// Base of every component the UI system looks at.
class UiComponent : public Component
{
public:
    [[nodiscard]] virtual UiRole uiRole() const = 0;
};

} // namespace gh
