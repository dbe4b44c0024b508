#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/UiComponent.h"

#include <glm/glm.hpp>

namespace gh
{

/// The root of a tree of widgets. Its rectangle covers the window, measured in canvas units: a reference
/// size (1280 × 720) scaled to the window, blending the width and height ratios by `match`.
class Canvas : public UiComponent
{
public:
    [[nodiscard]] UiRole uiRole() const override { return UiRole::CanvasRoot; }
    static void describe(TypeBuilder<Canvas>& t);

    static constexpr glm::vec2 kReferenceSize{1280.0f, 720.0f};
    static constexpr float kDefaultMatch = 0.5f;

    glm::vec2 referenceSize = kReferenceSize; ///< canvas units the design was made for
    float match = kDefaultMatch;              ///< 0 scales by the width ratio, 1 by the height ratio
    int sortOrder = 0;                        ///< canvases with a higher order draw on top

    /// Window pixels per canvas unit for a window of `screenPixels`.
    [[nodiscard]] float scaleFor(glm::vec2 screenPixels) const { return scaleFor(screenPixels, referenceSize, match); }
    /// Window pixels per canvas unit for a canvas of `referenceSize` blended by `match`.
    [[nodiscard]] static float scaleFor(glm::vec2 screenPixels, glm::vec2 referenceSize, float match);

    void onEnable() override;
    void onDisable() override;
};

} // namespace gh
