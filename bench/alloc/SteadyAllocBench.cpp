// Heap allocations per frame of steady play: the heaviest fight (support/PeakBattle.h), warmed
// up until every pool holds its peak, then 10,000 frames counted by the global operator new of
// AllocationCounter.cpp. Budget: 0.
//
// GONGDE_ALLOC_TRACE=N prints the call stacks of the first N allocations of the counted frames.
#include <benchmark/benchmark.h>

#include "alloc/AllocationCounter.h"
#include "support/BenchPaths.h"
#include "support/PeakBattle.h"

namespace {

constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 10'000;

void BM_SteadyStateAllocations(benchmark::State& state) {
    PeakBattle battle(benchScratchDir("steady-alloc"));
    if (const std::string p = battle.problem(); !p.empty()) {
        state.SkipWithError(p.c_str());
        return;
    }
    battle.frames(kWarmUpFrames);
    AllocationCounter::Totals counted;
    for (auto _ : state) {
        AllocationCounter::setTracing(true);
        const AllocationCounter::Totals before = AllocationCounter::totals();
        battle.frames(kCountedFrames);
        const AllocationCounter::Totals after = AllocationCounter::totals();
        AllocationCounter::setTracing(false);
        counted.allocations += after.allocations - before.allocations;
        counted.bytes += after.bytes - before.bytes;
    }
    if (const std::string p = battle.problem(); !p.empty()) {
        state.SkipWithError(("the fight fell apart: " + p).c_str());
        return;
    }
    const double frames = double(kCountedFrames) * double(state.iterations());
    state.counters["frames"] = frames;
    state.counters["allocs"] = double(counted.allocations);
    state.counters["allocs/frame"] = double(counted.allocations) / frames;
    state.counters["bytes/frame"] = double(counted.bytes) / frames;
}
BENCHMARK(BM_SteadyStateAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
