// Heap allocations per frame of steady play: the heaviest fight (support/PeakBattle.h), warmed
// up until every pool holds its peak, then 10,000 frames counted by the global operator new of
// AllocationCounter.cpp. Budget: 0.
//
// GONGDE_ALLOC_TRACE=N prints the call stacks of the first N allocations of the counted frames
// away from title steps.
#include <benchmark/benchmark.h>

#include "alloc/AllocationCounter.h"
#include "support/BenchPaths.h"
#include "support/PeakBattle.h"

namespace {

constexpr int kWarmUpFrames = 600;
constexpr int kCountedFrames = 10'000;
constexpr int kStepAftermath = 80;  // frames: the step, its effect's 1.2 s and its removal

void BM_SteadyStateAllocations(benchmark::State& state) {
    PeakBattle battle(benchScratchDir("steady-alloc"));
    if (const std::string p = battle.problem(); !p.empty()) {
        state.SkipWithError(p.c_str());
        return;
    }
    battle.frames(kWarmUpFrames);
    AllocationCounter::Totals counted;
    // At the top title the title steps again every 90 merit: the title's model is shown again and
    // a pick-up effect lives 1.2 s. Allocations from a step to the end of its effect are also
    // counted apart, to show what a step costs beside the rest of play.
    long long steps = 0, stepAllocations = 0, otherFrames = 0, otherAllocations = 0;
    int sinceStep = kStepAftermath;
    for (auto _ : state) {
        for (int i = 0; i < kCountedFrames; ++i) {
            // Traced: the frames away from title steps, whose allocations are the ones to hunt.
            AllocationCounter::setTracing(sinceStep >= kStepAftermath);
            const long long stepsBefore = battle.titleSteps();
            const AllocationCounter::Totals before = AllocationCounter::totals();
            battle.frame();
            const AllocationCounter::Totals after = AllocationCounter::totals();
            const long long made = after.allocations - before.allocations;
            counted.allocations += made;
            counted.bytes += after.bytes - before.bytes;
            if (battle.titleSteps() != stepsBefore) {
                ++steps;
                sinceStep = 0;
            }
            if (sinceStep < kStepAftermath) {
                stepAllocations += made;
                ++sinceStep;
            } else {
                ++otherFrames;
                otherAllocations += made;
            }
        }
        AllocationCounter::setTracing(false);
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
    state.counters["title_steps"] = double(steps);
    state.counters["allocs/title_step"] = steps ? double(stepAllocations) / double(steps) : 0.0;
    state.counters["other_frames"] = double(otherFrames);
    state.counters["allocs/other_frame"] = otherFrames ? double(otherAllocations) / double(otherFrames) : 0.0;
}
BENCHMARK(BM_SteadyStateAllocations)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
