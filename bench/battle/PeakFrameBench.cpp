// One frame of the battle at its heaviest (see support/PeakBattle.h): the game's own work of a
// frame without drawing: updates, trigger contacts, routines, delayed calls, tweens, particle
// simulation and the end-of-frame removals. Budget: 0.05 ms on one core.
#include <benchmark/benchmark.h>

#include "support/BenchPaths.h"
#include "support/PeakBattle.h"

namespace {

void BM_PeakBattleFrame(benchmark::State& state) {
    PeakBattle battle(benchScratchDir("peak-frame"));
    if (const std::string p = battle.problem(); !p.empty()) {
        state.SkipWithError(p.c_str());
        return;
    }
    for (auto _ : state) battle.frame();
    // The fight must still be the heaviest one at the end, or the figure means nothing.
    if (const std::string p = battle.problem(); !p.empty()) {
        state.SkipWithError(("the fight fell apart: " + p).c_str());
        return;
    }
    const PeakBattle::Census c = battle.census();
    state.counters["bullets"] = c.bulletsInFlight;
    state.counters["orbs"] = c.orbs;
    state.counters["effects"] = c.effectsAlive;
    state.counters["colliders"] = c.colliders;
    state.counters["particles"] = c.particles;
}
BENCHMARK(BM_PeakBattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
