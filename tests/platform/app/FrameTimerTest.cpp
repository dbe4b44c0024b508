#include "platform/app/FrameTimer.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

struct MedianCase
{
    std::size_t warmUp;
    std::vector<double> seconds;
    std::size_t counted;
    double medianMs;
};

TEST(FrameTimer, MedianOfTheFramesAfterTheWarmUp)
{
    const MedianCase cases[] = {
        {0, {}, 0, 0.0},                              // nothing counted
        {2, {0.5, 0.4}, 0, 0.0},                      // all warm-up
        {0, {0.003, 0.001, 0.002}, 3, 2.0},           // odd count, unsorted
        {0, {0.004, 0.001, 0.003, 0.002}, 4, 2.5},    // even count: the mean of the middle two
        {2, {0.9, 0.8, 0.010, 0.012, 0.011}, 3, 11.0} // slow first frames left out
    };
    for (const MedianCase& c : cases)
    {
        gh::FrameTimer timer(c.warmUp);
        for (double s : c.seconds)
            timer.add(s);
        EXPECT_EQ(timer.count(), c.counted) << "warm-up " << c.warmUp << ", " << c.seconds.size() << " frames";
        EXPECT_NEAR(timer.medianMilliseconds(), c.medianMs, 1e-9)
            << "warm-up " << c.warmUp << ", " << c.seconds.size() << " frames";
    }
}

} // namespace
