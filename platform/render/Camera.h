#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/glm.hpp>

namespace gh
{

/// A perspective camera looking along its object's +z. Of the running cameras, the one with the highest
/// `depth` draws (the first found on a tie: active scene before the persistent one).
class Camera : public Component
{
public:
    static void describe(TypeBuilder<Camera>& t);

    float fieldOfView = 60.0f;    ///< vertical, degrees
    float nearClipPlane = 0.3f;   ///< metres
    float farClipPlane = 1000.0f; ///< metres; nothing farther is drawn
    float depth = 0.0f;           ///< drawing priority among running cameras

    /// The camera that draws this frame, or nullptr.
    [[nodiscard]] static Camera* current(Engine& engine);
    /// The main camera: the first running camera tagged "MainCamera", else the current one.
    [[nodiscard]] static Camera* main(Engine& engine);

    /// A camera starting or stopping to run makes the engine's list of running cameras search again.
    void onEnable() override;
    void onDisable() override;

    /// World to view (OpenGL's right-handed view space, looking down −z).
    [[nodiscard]] glm::mat4 viewMatrix() const;
    /// View to clip for a picture `aspect` = width / height.
    [[nodiscard]] glm::mat4 projectionMatrix(float aspect) const;
    /// The world ray through a pixel of a picture `size` pixels (origin bottom left): origin on the near
    /// plane and unit direction.
    void screenPointToRay(const glm::vec2& pixel, const glm::vec2& size, glm::vec3& origin, glm::vec3& direction) const;
    /// Where a world point lands in a picture `size` pixels (origin bottom left); z is the distance
    /// in front of the camera (negative: behind it).
    [[nodiscard]] glm::vec3 worldToScreenPoint(const glm::vec3& world, const glm::vec2& size) const;
};

} // namespace gh
