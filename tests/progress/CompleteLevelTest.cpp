#include "SaveFixture.h"

#include <limits>

namespace
{

using progress_test::SaveFixture;

constexpr int kMax = std::numeric_limits<int>::max();

// Completing the current level counts one up, but never past the largest stored value.
TEST_F(SaveFixture, CompleteLevelCountsUpAndStopsAtTheLargestValue)
{
    struct Row
    {
        int completed; // completedLevel before
        int index;     // the level completed
        int expected;  // completedLevel after
    };
    const Row rows[] = {
        {0, 0, 1},                  // the first level
        {kMax - 1, kMax - 1, kMax}, // reaches the largest value
        {kMax, kMax, kMax},         // stays there instead of wrapping to the smallest
        {-1, -1, 0},                // a negative stored value counts up too
    };
    SaveManager& manager = wakeStore();
    for (const Row& row : rows)
    {
        manager.state->completedLevel = row.completed;
        manager.Save();
        manager.CompleteLevel(row.index);
        EXPECT_EQ(manager.state->completedLevel, row.expected) << "from " << row.completed;
        EXPECT_NE(storedDocument().find("<completedLevel>" + std::to_string(row.expected) + "</completedLevel>"),
                  std::string::npos)
            << storedDocument();
    }
}

} // namespace
