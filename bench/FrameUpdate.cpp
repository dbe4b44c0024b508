// The cost of one headless frame with N active components that each have a per-frame hook.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

#include <benchmark/benchmark.h>

namespace
{

class Ticker : public gh::Component
{
public:
    void update() override { ticks += 1; }
    long ticks = 0;
};

void BM_FrameUpdate(benchmark::State& state)
{
    gh::Engine engine;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        engine.activeScene().createObject("ticker").addComponent<Ticker>();
    // The first frame also runs the components' starts, so it is kept out of the timed loop.
    engine.runFrame(gh::Time::kHeadlessFrame); // starts
    for (auto _ : state)
        engine.runFrame(gh::Time::kHeadlessFrame);
    state.SetItemsProcessed(state.iterations() * count);
    // The rate is calls per second and its inverse seconds per call: 1000 frames of 1000
    // components in 0.01 s give 1e-8, which is 10 ns.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameUpdate)->Arg(1000)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
