// The pace of each race: the opponent's finishing time against the player's truck 1 on the computer driver
// (the reference driver), in seconds of game time from the green light. One run per race; the counters
// are game seconds, not the wall time the benchmark measures.
#include "tests/levels/RaceRun.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace
{

/// For tuning: RACE_PACE_OPPONENT=P, RACE_CRUISE_OPPONENT=C, RACE_CORNER_OPPONENT=K override the
/// opponent's scene values in every race; RACE_PACE_PLAYER=P the reference driver's pace.
void overrides(ComputerDriver& player, ComputerDriver& opponent)
{
    const auto set = [](const char* name, float& field)
    {
        if (const char* text = std::getenv(name))
            field = std::strtof(text, nullptr);
    };
    set("RACE_PACE_OPPONENT", opponent.pace);
    set("RACE_CRUISE_OPPONENT", opponent.cruiseSpeed);
    set("RACE_CORNER_OPPONENT", opponent.cornerSpeed);
    set("RACE_PACE_PLAYER", player.pace);
}

void BM_RacePace(benchmark::State& state)
{
    const int race = static_cast<int>(state.range(0));
    state.SetLabel("Race" + std::to_string(race));
    race_run::RaceResult result;
    for (auto _ : state)
        result = race_run::runRace(race, 1, 200.0f, overrides);
    if (!result.loaded)
    {
        state.SkipWithError("the race did not load");
        return;
    }
    const float opponent = result.opponent.finishTime;
    const float reference = result.player.finishTime;
    state.counters["opponent_s"] = opponent;
    state.counters["reference_s"] = reference;
    // Positive: the reference driver wins by this much; as a share of the reference time in margin_pct.
    state.counters["margin_s"] = opponent >= 0.0f && reference >= 0.0f ? opponent - reference : 0.0f;
    state.counters["margin_pct"] =
        opponent >= 0.0f && reference > 0.0f ? 100.0f * (opponent - reference) / reference : 0.0f;
    state.counters["won"] = result.winPanel ? 1.0 : 0.0;
    // Longest spell of each truck without progress along the circuit, seconds.
    state.counters["stall_opp_s"] = result.opponent.longestStall;
    state.counters["stall_ref_s"] = result.player.longestStall;
    state.counters["early_start"] = result.opponent.movedBeforeGreen || result.player.movedBeforeGreen ? 1.0 : 0.0;
}
BENCHMARK(BM_RacePace)->DenseRange(1, 8)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
