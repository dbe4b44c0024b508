#pragma once

#include "platform/reflect/TypeBuilderFwd.h"
#include "platform/ui/Widget.h"

#include <glm/glm.hpp>
#include <memory>

namespace gh
{

class Texture;

/// An on-screen steering wheel: a pointer that goes down on it turns it by dragging around its centre
/// (clockwise steers right), up to `maximumSteeringAngle` either way; released, it springs back to the
/// centre at `releasedSpeed`. Its turn, as a fraction of the maximum, feeds "Horizontal" directly.
/// It draws `wheelTexture` turned by its angle in the largest centred square of its rectangle; without a
/// texture it draws a knob on its rim so the turn shows.
class SteeringWheel : public Widget
{
public:
    static void describe(TypeBuilder<SteeringWheel>& t);

    float maximumSteeringAngle = 200.0f;   ///< degrees of turn for full lock
    float releasedSpeed = 400.0f;          ///< degrees per second back toward the centre once released
    std::shared_ptr<Texture> wheelTexture; ///< the wheel's picture, drawn turned; nullptr draws the knob
    glm::vec4 wheelColor{1.0f};            ///< RGBA 0 … 1, multiplies `wheelTexture`
    glm::vec4 knobColor{1.0f, 1.0f, 1.0f, 0.9f};
    std::shared_ptr<Texture> knobTexture; ///< nullptr draws a plain square knob
    float knobSize = 0.18f;               ///< knob size as a fraction of the wheel's smaller side

    /// Degrees turned, clockwise positive.
    [[nodiscard]] float angle() const { return m_angle; }
    /// The steering value it gives, −1 … 1.
    [[nodiscard]] float value() const;
    [[nodiscard]] bool held() const { return m_pointer >= 0; }

    [[nodiscard]] bool handlesPointer() const override { return true; }
    [[nodiscard]] bool isRaycastTarget() const override { return true; }
    void draw(UiDrawContext& context) override;
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void update() override;
    void onDisable() override;

private:
    [[nodiscard]] glm::vec2 centre() const;
    void publish();

    float m_angle = 0.0f;
    int m_pointer = -1;
    glm::vec2 m_last{0.0f};
};

} // namespace gh
