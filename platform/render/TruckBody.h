#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/reflect/TypeBuilder.h"

#include <glm/glm.hpp>
#include <vector>

namespace gh
{

/// The look of a truck built from a few parameters: chassis and bumpers, hood, cab with windows and
/// lights, and a bed behind. Made when the component wakes, as child objects with mesh renderers (one per
/// colour), in the object's axes (+z forward). The wheels are drawn by `WheelModel` on the wheel objects.
class TruckBody : public Component
{
public:
    static void describe(TypeBuilder<TruckBody>& t);

    float length = 4.8f;       ///< bumper to bumper, metres
    float width = 2.0f;        ///< metres
    float rideHeight = -0.25f; ///< height of the chassis' underside in the object's axes, metres
    float cabHeight = 1.15f;   ///< from the chassis' top to the roof, metres
    float cabLength = 1.5f;    ///< metres
    float hoodLength = 1.2f;   ///< metres
    float frontAxle = 1.7f;    ///< z of the front wheels, metres (fenders sit over them)
    float rearAxle = -1.7f;    ///< z of the rear wheels, metres
    glm::vec3 center{0.0f};    ///< where the body's middle sits in the object's axes
    glm::vec4 cabColor{0.78f, 0.12f, 0.08f, 1.0f};
    glm::vec4 bedColor{0.30f, 0.31f, 0.34f, 1.0f};
    glm::vec4 chassisColor{0.09f, 0.09f, 0.10f, 1.0f};
    bool castShadows = true;

    /// The bed's load space: where a load stands on the bed floor and how much room the walls leave.
    struct Bed
    {
        glm::vec3 floorCenter{0.0f}; ///< middle of the floor's top face, in the object's axes, metres
        glm::vec2 innerSize{0.0f};   ///< room between the walls: x across, y along the truck, metres
        float wallHeight = 0.0f;     ///< height of the walls above the floor's top, metres
    };
    /// The bed as the current parameters draw it.
    [[nodiscard]] Bed bed() const;

    void awake() override;
    void onDestroy() override;

private:
    std::vector<Handle<SceneObject>> m_parts;
};

} // namespace gh
