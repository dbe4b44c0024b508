/*
 * Checks a truck's progress round a looped route, then the place, clock text and ordinal shown for
 * it, using tables of inputs and expected values. The progress test replays each row's readings as
 * a run of small moves and compares the totals at the end. The other tests call RaceStanding's
 * functions directly with plain numbers, so they need no engine or scene.
 */
#include "levels/RaceStanding.h"

#include "levels/RaceProgress.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// A 1000 m loop. Readings are route distances of the truck in the order it passed them.
struct ProgressCase
{
    const char* why;
    float start, finish;
    std::vector<float> readings;
    // The limits differ: driven may fall below zero or pass the finish distance, toGo stops at 0
    // but can exceed its starting value, and fraction stays within 0 to 1.
    float driven, toGo, fraction;
};

// The distance to cover runs forward from start to finish, wrapped at 1000 m: 14 to 0 is 986 m, so
// 286 m driven leaves 700 and gives 286 / 986 = 0.29006.
const ProgressCase kProgress[] = {
    {"the grid ahead of the finish: nearly a whole lap", 14, 0, {}, 0, 986, 0},
    {"forward along the route", 14, 0, {100, 300}, 286, 700, 0.29006f},
    {"over the route's zero point into the finish", 14, 0, {400, 700, 990, 0}, 986, 0, 1},
    {"driving on past the finish stays finished", 14, 0, {400, 700, 990, 5, 30}, 1016, 0, 1},
    {"backing up from the grid takes off", 14, 0, {2, 995}, -19, 1005, 0},
    {"backing up after driving forward", 14, 0, {300, 250}, 236, 750, 0.23935f},
    {"a finish ahead of the grid on the route", 100, 600, {350}, 250, 250, 0.5f},
    {"a grid just behind the route's zero point", 990, 20, {5}, 15, 15, 0.5f},
    {"a finish at the grid itself is a whole lap", 40, 40, {540}, 500, 500, 0.5f},
};

TEST(RaceProgressTest, FollowsTheTruckAlongTheLapToTheFinish)
{
    for (const ProgressCase& row : kProgress)
    {
        SCOPED_TRACE(row.why);
        RaceProgress progress;
        progress.begin(1000.0f, row.start, row.finish);
        // Steps as the game sees them, a few metres a frame.
        float at = row.start;
        for (float target : row.readings)
        {
            // The shorter way round the loop is taken: 990 to 0 gives -990, which becomes 10 m
            // forward, and 2 to 995 gives 993, which becomes 7 m back.
            float step = target - at;
            if (step > 500.0f)
                step -= 1000.0f;
            else if (step < -500.0f)
                step += 1000.0f;
            // The added 1 keeps each move under 4 m and n above zero: 86 m gives 22 moves of about
            // 3.9 m.
            const int n = static_cast<int>(std::abs(step) / 4.0f) + 1;
            for (int i = 1; i <= n; ++i)
            {
                float d = at + step * static_cast<float>(i) / static_cast<float>(n);
                d = d < 0.0f ? d + 1000.0f : (d >= 1000.0f ? d - 1000.0f : d);
                progress.follow(d);
            }
            at = target;
        }
        EXPECT_NEAR(progress.driven(), row.driven, 1e-2f);
        EXPECT_NEAR(progress.toGo(), row.toGo, 1e-2f);
        EXPECT_NEAR(progress.fraction(), row.fraction, 1e-4f);
    }
}

struct PlaceCase
{
    const char* why;
    float playerToGo, opponentToGo, playerTime, opponentTime;
    int place;
};

// A time of -1 means not finished. A truck with a time beats one without, two times are compared
// with each other, and distance decides only when neither has one; equal distances put the player
// first.
const PlaceCase kPlaces[] = {
    {"on the grid side by side", 986, 986, -1, -1, 1},
    {"less to go leads", 500, 520, -1, -1, 1},
    {"more to go trails", 520, 500, -1, -1, 2},
    {"the opponent has finished, the player is close behind", 0.5f, 0, -1, 61.2f, 2},
    {"the player has finished, the opponent not yet", 0, 40, 58.3f, -1, 1},
    {"both finished, the player first", 0, 0, 58.3f, 61.2f, 1},
    {"both finished, the opponent first", 0, 0, 63.0f, 61.2f, 2},
    {"the player past the line but not yet in the trigger counts by distance", 0, 3, -1, -1, 1},
};

TEST(RaceStandingTest, PlaceComesFromFinishesFirstThenDistanceToGo)
{
    for (const PlaceCase& row : kPlaces)
    {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(RaceStanding::Place(row.playerToGo, row.opponentToGo, row.playerTime, row.opponentTime), row.place);
    }
}

struct TextCase
{
    float seconds;
    const char* shown;
};

// Rounding has to come before the split into minutes and seconds, or 59.996 would read as 0:60.00.
const TextCase kTimes[] = {
    {0.0f, "0:00.00"},       // before the green light
    {7.25f, "0:07.25"},      // seconds padded
    {59.996f, "1:00.00"},    // hundredths round up into the next minute
    {65.1f, "1:05.10"},      // minutes and seconds
    {600.0f, "10:00.00"},    // ten minutes
    {-1.0f, "\xE2\x80\x94"}, // not finished: a dash
};

TEST(RaceStandingTest, TimesReadAsMinutesSecondsAndHundredths)
{
    for (const TextCase& row : kTimes)
        EXPECT_EQ(RaceStanding::FormatTime(row.seconds), row.shown) << row.seconds;
}

TEST(RaceStandingTest, PlacesReadAsOrdinals)
{
    const std::pair<int, const char*> rows[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                {11, "11th"}, {12, "12th"}, {21, "21st"}, {22, "22nd"}};
    for (const auto& [place, shown] : rows)
        EXPECT_EQ(RaceStanding::PlaceName(place), shown);
}

} // namespace
