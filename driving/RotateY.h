#pragma once

#include "platform/core/Component.h"
#include "platform/reflect/TypeBuilderFwd.h"

#include <glm/gtc/quaternion.hpp>

/// Spins its object about its own y-axis at `speed` degrees per second of game time.
class RotateY : public gh::Component
{
public:
    static void describe(gh::TypeBuilder<RotateY>& t);
    void update() override;

    float speed = 0.0f; ///< degrees per second

private:
    float m_turnDegrees = 0.0f;               ///< the angle m_turn was made for
    glm::quat m_turn{1.0f, 0.0f, 0.0f, 0.0f}; ///< the last frame's turn
};
