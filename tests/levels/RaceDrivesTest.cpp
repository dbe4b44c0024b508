#include "tests/levels/RaceRun.h"

#include <gtest/gtest.h>

namespace
{

class RaceDrivesTest : public ::testing::TestWithParam<int>
{
};

// Each race with the computer driver on both trucks: nobody moves before the green light, both trucks
// finish without ever being stuck, and the panel names the truck that crossed the line first.
TEST_P(RaceDrivesTest, BothTrucksDriveTheRaceToTheFinish)
{
    const race_run::RaceResult result = race_run::runRace(GetParam(), 1);
    ASSERT_TRUE(result.loaded);
    EXPECT_FALSE(result.player.movedBeforeGreen);
    EXPECT_FALSE(result.opponent.movedBeforeGreen);
    EXPECT_GE(result.player.finishTime, 0.0f) << "the player's truck stopped at " << result.player.distance << " m";
    EXPECT_GE(result.opponent.finishTime, 0.0f) << "the opponent stopped at " << result.opponent.distance << " m";
    EXPECT_LT(result.player.longestStall, 10.0f);
    EXPECT_LT(result.opponent.longestStall, 10.0f);
    if (result.player.finishTime >= 0.0f && result.opponent.finishTime >= 0.0f &&
        result.player.finishTime != result.opponent.finishTime)
    {
        const bool playerFirst = result.player.finishTime < result.opponent.finishTime;
        EXPECT_EQ(result.winPanel, playerFirst);
        EXPECT_EQ(result.losePanel, !playerFirst);
    }
}

INSTANTIATE_TEST_SUITE_P(Races, RaceDrivesTest, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& info) { return "Race" + std::to_string(info.param); });

} // namespace
