#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Moves its object freely with the named axes: "Vertical" along its own forward axis, "Horizontal"
/// turning it about its own up axis.
class DriveCar : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<DriveCar>& t);
    void update() override;

    float speed = 10.0f;          ///< metres per second at full "Vertical"
    float rotationSpeed = 100.0f; ///< degrees per second at full "Horizontal"
};
