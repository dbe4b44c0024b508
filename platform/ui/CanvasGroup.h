#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/UiComponent.h"

namespace gh
{

/// Fades and blocks a whole subtree of the canvas: `alpha` multiplies the colours of this object and its
/// descendants. A group at alpha 0 or below is invisible and lets the pointer through, as does one with
/// `blocksRaycasts` off.
class CanvasGroup : public UiComponent
{
public:
    [[nodiscard]] UiRole uiRole() const override { return UiRole::Group; }
    static void describe(TypeBuilder<CanvasGroup>& t);

    float alpha = 1.0f;         ///< 0 clear … 1 opaque; values outside are read as their nearest end
    bool interactable = true;   ///< off: the widgets below take no pointer events
    bool blocksRaycasts = true; ///< off: the pointer passes through the subtree

    /// `alpha` clamped to 0 … 1.
    [[nodiscard]] float effectiveAlpha() const;
};

} // namespace gh
