#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

/// Spins its object about its own y-axis at `speed` degrees per second of game time.
class RotateY : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<RotateY>& t);
    void update() override;

    float speed = 0.0f; ///< degrees per second
};
