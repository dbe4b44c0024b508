/*
 * Drives each roster truck through the same three trials: full steering at speed, a climb and a
 * stop. Each trial loads the ground, places the truck, holds pedals or steering, and lets
 * runUntil() advance the engine until its condition holds or the time is up.
 */
#include "ProvingGround.h"

#include <cmath>

namespace
{

/// Every truck of the roster (1 … 17), driven on the proving ground.
class TruckRoster : public ProvingGroundFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(TruckRoster, DoesNotFlipAtFullLockAtTopSpeed)
{
    load();
    placeTruck(GetParam(), {0, 0.7f, -550});
    press(forwardPedal());
    ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 0.97f * car().MaxSpeed(); }, 40.0f));
    // The y of the up vector is the cosine of the tilt: 1 is upright, 0.8 about 37 degrees. The
    // minimum carries over into the second turn.
    float lowestUp = 1.0f;
    axes->hold("Horizontal", 1.0f);
    // The condition never holds, so the full time runs and a truck that rolls and lands upright
    // again is still caught.
    runUntil(
        [&]
        {
            lowestUp = std::min(lowestUp, truck().transform().up().y);
            return false;
        },
        5.0f);
    EXPECT_GT(lowestUp, 0.8f);
    // And the other way.
    axes->hold("Horizontal", -1.0f);
    runUntil(
        [&]
        {
            lowestUp = std::min(lowestUp, truck().transform().up().y);
            return false;
        },
        4.0f);
    EXPECT_GT(lowestUp, 0.8f);
}

TEST_P(TruckRoster, ClimbsTheFifteenDegreeSlope)
{
    load();
    placeTruck(GetParam(), {200, 0.7f, 40});
    press(forwardPedal());
    const bool onTop = runUntil([&] { return truck().transform().position().y > 15.0f; }, 30.0f);
    EXPECT_TRUE(onTop) << "height " << truck().transform().position().y;
    // 0.9 allows about 26 degrees, so a truck still on the 15 degree slope passes.
    EXPECT_GT(truck().transform().up().y, 0.9f);
}

TEST_P(TruckRoster, StopsFromTopSpeed)
{
    load();
    placeTruck(GetParam(), {0, 0.7f, -550});
    press(forwardPedal());
    ASSERT_TRUE(runUntil([&] { return car().CurrentSpeed() > 0.97f * car().MaxSpeed(); }, 40.0f));
    release(forwardPedal());
    press(backPedal());
    // Taken before any step with the brake held, so the distance covers the whole stop.
    const glm::vec3 from = truck().transform().position();
    // Held, the brake pedal stops the truck (and then reverses it).
    const bool stopped =
        runUntil([&] { return glm::dot(body().velocity(), truck().transform().forward()) <= 0.0f; }, 15.0f);
    EXPECT_TRUE(stopped);
    EXPECT_LT(glm::distance(from, truck().transform().position()), 250.0f);
    EXPECT_GT(truck().transform().up().y, 0.9f);
}

// Range leaves out its end, so the numbers are 1 to 17.
INSTANTIATE_TEST_SUITE_P(Trucks, TruckRoster, ::testing::Range(1, 18),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return "Truck" + std::to_string(info.param); });

} // namespace
