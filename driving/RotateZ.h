#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Spins its object about its own z-axis by `speed` degrees every frame (a fixed step per frame).
class RotateZ : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<RotateZ>& t);
    void update() override;

    float speed = 0.0f; ///< degrees per frame
};
