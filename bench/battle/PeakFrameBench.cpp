// One frame of the battle at its heaviest (see support/PeakBattle.h): the game's own work of a
// frame without drawing: updates, trigger contacts, routines, delayed calls, tweens, particle
// simulation and the end-of-frame removals. Budget: 0.05 ms on one core.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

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
    // What the frames held, averaged over ten seconds more of the fight, and the frames in which
    // the title stepped (the model is rebuilt) timed apart: they are the fight's stutter.
    constexpr int kCensusFrames = 600;
    double bullets = 0, orbs = 0, effects = 0, colliders = 0, particles = 0;
    double stepSeconds = 0, worst = 0;
    int steps = 0;
    for (int i = 0; i < kCensusFrames; ++i) {
        const long long stepsBefore = battle.titleSteps();
        const auto start = std::chrono::steady_clock::now();
        battle.frame();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, took);
        if (battle.titleSteps() != stepsBefore) {
            ++steps;
            stepSeconds += took;
        }
        const PeakBattle::Census c = battle.census();
        bullets += c.bulletsInFlight;
        orbs += c.orbs;
        effects += c.effectsAlive;
        colliders += c.colliders;
        particles += c.particles;
    }
    state.counters["bullets"] = bullets / kCensusFrames;
    state.counters["orbs"] = orbs / kCensusFrames;
    state.counters["effects"] = effects / kCensusFrames;
    state.counters["colliders"] = colliders / kCensusFrames;
    state.counters["particles"] = particles / kCensusFrames;
    state.counters["title_step_frame_us"] = steps ? stepSeconds / steps * 1e6 : 0.0;
    state.counters["worst_frame_us"] = worst * 1e6;
}
BENCHMARK(BM_PeakBattleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
