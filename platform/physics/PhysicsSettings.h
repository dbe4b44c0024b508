#pragma once

#include "platform/core/Time.h"

#include <glm/glm.hpp>

namespace gh
{

/// Every setting of a physics world, with its unit. A world is made with these (PhysicsWorld's constructor);
/// the defaults are the game's own values.
struct PhysicsSettings
{
    /// The most wheels of one body solved together (their rays go out as one group of PhysicsWorld::Ray).
    static constexpr int kMaxWheelsPerBody = 16;

    /// Seconds of one physics step: the engine's fixed step, which drives every world alike.
    float fixedStep = Time::kFixedStep;
    /// Most seconds of frame time the fixed steps catch up in one frame (a slow frame runs at most this much).
    float maxCatchUp = Time::kMaxCatchUp;
    /// Acceleration of every body that uses gravity, m/s².
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Bullet's sub-steps per step; 0 steps Bullet once by exactly the step's seconds.
    int bulletMaxSubSteps = 0;
    /// Most rounds of a body's wheel contact solve per step; the solve stops early at a round that moves no
    /// velocity by more than 1e-4 m/s.
    int wheelIterations = 8;
    /// Metres per second; below it a wheel's slips are measured against this speed.
    float minSlipSpeed = 1.0f;
    /// Radians per second (about 2900 rpm): a spinning tyre goes no faster.
    float maxWheelSpin = 300.0f;
};

} // namespace gh
