// Cost of saving and loading the progress record through the real preference store.
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "progress/Helper.h"
#include "progress/SaveManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace
{

/// An engine with a store in a fresh temporary directory and a woken save store.
class SaveBench
{
public:
    SaveBench()
    {
        // mkdtemp replaces the six X characters inside this buffer with a unique suffix and
        // creates the folder, so the path must be a writable string, and m_dir may be copied from
        // it only after the call succeeds.
        std::string pattern = (std::filesystem::temp_directory_path() / "gearhaul-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern;
        m_engine.log().setEcho(false);
        std::string error;
        if (!Helper::loadSettings(std::string(GEARHAUL_SOURCE_DIR) + "/assets/" + Helper::kSettingsFile, error))
            std::abort();
        auto store = gh::PreferenceStore::open(m_dir, m_engine.log(), error);
        if (!store)
            std::abort();
        // Only a raw pointer is kept, so store() relies on the engine holding the service once the
        // local handle goes out of scope.
        m_store = store.get();
        m_engine.setService(store);
        m_manager = &m_engine.activeScene().createObject("save").addComponent<SaveManager>();
        // One frame runs here so that the new component is woken before a benchmark uses
        // manager(), outside the timed loops.
        m_engine.runFrame(1.0f / 60.0f);
    }
    ~SaveBench()
    {
        m_engine.scenes().unloadAll();
        // The error_code overload reports a failed removal instead of throwing, since an exception
        // leaving a destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    SaveManager& manager() { return *m_manager; }
    gh::PreferenceStore& store() { return *m_store; }

private:
    std::string m_dir;
    gh::Engine m_engine;
    gh::PreferenceStore* m_store = nullptr;
    SaveManager* m_manager = nullptr;
};

/// Times each iteration of `body` and reports the median, p99, p99.9 and slowest, in microseconds.
template <typename Body> void timeEach(benchmark::State& state, Body&& body)
{
    std::vector<double> samples;
    // Room for the full run is reserved up front, so no push_back reallocates and copies the
    // samples midway. The push itself falls outside the two clock reads but inside the benchmark
    // library's own timing.
    samples.reserve(static_cast<size_t>(state.max_iterations));
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        body();
        const auto end = std::chrono::steady_clock::now();
        samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    std::sort(samples.begin(), samples.end());
    // Picks from the sorted samples by truncated rank: with 20000 samples, q = 0.5 gives index
    // 10000. The min keeps the index within the last element; at least one sample is required, as
    // size() - 1 would wrap on an empty vector.
    const auto at = [&](double q)
    { return samples[std::min(samples.size() - 1, static_cast<size_t>(q * samples.size()))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p99.9_us"] = at(0.999);
    state.counters["max_us"] = samples.back();
}

void BM_Save(benchmark::State& state)
{
    SaveBench bench;
    SaveManager& manager = bench.manager();
    std::int32_t gold = 0;
    timeEach(state,
             [&]
             {
                 // A new value each time, 1 to 100000 over the run, so no save repeats the
                 // previous record.
                 manager.state->gold = ++gold;
                 manager.Save();
             });
    state.counters["commits"] = static_cast<double>(bench.store().commitCount());
    state.counters["log_restarts"] = static_cast<double>(bench.store().logRestarts());
    state.counters["log_pages"] = bench.store().logPages();
}
BENCHMARK(BM_Save)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// The worst changing save: gold alternates between one and two digits, so every block after it shifts and
// most of the record is enciphered again.
void BM_SaveShifted(benchmark::State& state)
{
    SaveBench bench;
    SaveManager& manager = bench.manager();
    bool wide = false;
    timeEach(state,
             [&]
             {
                 // The flag flips before use, so the first save writes 10, the next 9, and so on.
                 wide = !wide;
                 manager.state->gold = wide ? 10 : 9;
                 manager.Save();
             });
    state.counters["commits"] = static_cast<double>(bench.store().commitCount());
}
BENCHMARK(BM_SaveShifted)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void BM_SaveUnchanged(benchmark::State& state)
{
    SaveBench bench;
    SaveManager& manager = bench.manager();
    manager.state->gold = 120;
    manager.Save();
    // Baseline taken after the priming save, so the counter covers the loop alone; 0 means no
    // repeated save committed.
    const long commits = bench.store().commitCount();
    timeEach(state, [&] { manager.Save(); });
    state.counters["commits"] = static_cast<double>(bench.store().commitCount() - commits);
}
BENCHMARK(BM_SaveUnchanged)->Iterations(100000)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state)
{
    SaveBench bench;
    SaveManager& manager = bench.manager();
    manager.state->gold = 120;
    // Stores a record first, so that each timed Load has one to read.
    manager.Save();
    timeEach(state, [&] { manager.Load(); });
}
BENCHMARK(BM_Load)->Iterations(20000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
