#pragma once

#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/Widget.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace gh
{

class RectTransform;

/// A horizontal bar with a value from 0 to 1 (the loading bar, a volume setting). Before layout it
/// stretches its fill object from the left edge to the value and moves its handle object there; without
/// a fill object it draws its own fill. Dragging on it sets the value when it is interactable.
class Slider : public Widget
{
public:
    static void describe(TypeBuilder<Slider>& t);

    float value = 0.0f;                            ///< 0 … 1 (read clamped)
    bool interactable = true;                      ///< the pointer can drag the value
    Handle<SceneObject> fillRect;                  ///< object stretched from 0 to the value (optional)
    Handle<SceneObject> handleRect;                ///< object placed at the value (optional)
    glm::vec4 fillColor{0.25f, 0.65f, 1.0f, 1.0f}; ///< the fill drawn when there is no fill object

    /// Sets the value, clamped to 0 … 1.
    void setValue(float v);
    /// The value clamped to 0 … 1.
    [[nodiscard]] float normalizedValue() const;

    [[nodiscard]] bool handlesPointer() const override { return true; }
    [[nodiscard]] bool isRaycastTarget() const override { return true; }
    void beforeLayout() override;
    void draw(UiDrawContext& context) override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;

private:
    // The rectangle found on a linked object, looked for again only when the object or its make-up changed
    // (so the per-frame layout does no component search).
    struct RectLink
    {
        Handle<SceneObject> object;
        std::uint32_t version = 0;
        Handle<RectTransform> rect;
    };
    [[nodiscard]] static RectTransform* rectOf(const Handle<SceneObject>& target, RectLink& link);
    void follow(const PointerEvent& event);

    RectLink m_fillLink;
    RectLink m_handleLink;
};

} // namespace gh
