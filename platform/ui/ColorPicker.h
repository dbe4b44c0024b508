#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/Widget.h"

#include <glm/glm.hpp>
#include <memory>

namespace gh
{

class Texture;

/// A colour chooser: a saturation/value square for the current hue, a hue bar and an alpha bar side by
/// side in its rectangle. Pressing or dragging in a part sets that part's values; `color()` yields the
/// current colour. It starts opaque white unless the scene says otherwise.
class ColorPicker : public Widget
{
public:
    static void describe(TypeBuilder<ColorPicker>& t);

    float hue = 0.0f;        ///< 0 … 1 around the colour wheel (0 red, 1/3 green, 2/3 blue)
    float saturation = 0.0f; ///< 0 grey … 1 full colour
    float value = 1.0f;      ///< 0 black … 1 bright
    float alpha = 1.0f;      ///< 0 clear … 1 opaque

    /// The current colour, RGBA 0 … 1.
    [[nodiscard]] glm::vec4 color() const;
    /// Sets hue, saturation, value and alpha from an RGBA colour.
    void setColor(const glm::vec4& rgba);

    [[nodiscard]] bool handlesPointer() const override { return true; }
    [[nodiscard]] bool isRaycastTarget() const override { return true; }
    void draw(UiDrawContext& context) override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

    /// Converts hue, saturation, value (each 0 … 1) to RGB.
    [[nodiscard]] static glm::vec3 hsvToRgb(float h, float s, float v);

private:
    enum class Part
    {
        None,
        SaturationValue,
        Hue,
        Alpha
    };
    struct Layout
    {
        glm::vec2 svMin, svMax, hueMin, hueMax, alphaMin, alphaMax;
    };
    [[nodiscard]] static Layout partsOf(glm::vec2 min, glm::vec2 max);
    void apply(Part part, glm::vec2 position);
    void refreshSquare();

    Part m_dragging = Part::None;
    std::shared_ptr<Texture> m_square; // saturation across, value up, for m_squareHue
    std::shared_ptr<Texture> m_hueBar; // the hues from bottom to top
    float m_squareHue = -1.0f;
};

} // namespace gh
