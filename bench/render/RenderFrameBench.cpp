// Drawing the busiest battle (support/PeakBattle.h) in the game's window at 1080 x 1920, against
// a frame that only clears and presents. Needs a display (run under xvfb-run); with Xvfb the GL
// is Mesa's software rasteriser, so these figures are CPU time of this machine, not a phone GPU's.
//
// Each figure waits for the frame to be finished (glFinish after the swap), so that queued GL
// work is not left to the next frame's bill.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <sys/resource.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/GameWindow.h"
#include "engine/core/World.h"
#include "support/BenchPaths.h"
#include "support/PeakBattle.h"

namespace {

// The window's size comes from the benchmark's arguments: the phone's full 1080 x 1920 and the
// desktop build's default 540 x 960.
int width(const benchmark::State& state) { return int(state.range(0)); }
int height(const benchmark::State& state) { return int(state.range(1)); }

std::unique_ptr<GameWindow> openWindow(benchmark::State& state) {
    std::string error;
    auto window = GameWindow::open(width(state), height(state), &error);
    if (!window) state.SkipWithError(("no window: " + error).c_str());
    else window->window().setVsync(false);
    return window;
}

void clearAndPresent(GameWindow& window) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, window.window().width(), window.window().height());
    glClearColor(0.61f, 0.78f, 0.91f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window.window().swap();
    glFinish();
}

// CPU seconds of every thread of the process, the rasteriser's threads included: on a machine
// shared with other work this tells the drawing's cost apart from waiting for a core.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds per frame of clearAndPresent, over a fixed number of frames.
double clearAndPresentSeconds(GameWindow& window, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) clearAndPresent(window);
    return secondsSince(start) / frames;
}

void BM_ClearAndPresent(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    for (auto _ : state) clearAndPresent(*window);
}


// The draw alone: the same frozen frame of the fight drawn again and again.
void BM_PeakBattleDraw(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    PeakBattle battle(benchScratchDir("render"));
    if (const std::string p = battle.problem(); !p.empty()) {
        state.SkipWithError(p.c_str());
        return;
    }
    battle.world().input().setScreenSize({float(width(state)), float(height(state))});
    battle.world().setRenderer(&window->renderer());
    battle.frames(60);  // fonts, textures and meshes reach the GPU
    const double baseline = clearAndPresentSeconds(*window, 60);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        window->renderer().render(battle.world());
        glFinish();
    }
    const double perFrame = secondsSince(start) / double(state.iterations());
    state.counters["all_threads_cpu_ms"] = (processCpuSeconds() - cpuStart) * 1e3 / double(state.iterations());
    battle.world().setRenderer(nullptr);
    state.counters["draw_calls"] = window->renderer().lastDrawCalls();
    state.counters["clear_present_ms"] = baseline * 1e3;
    state.counters["ratio"] = perFrame / baseline;
}


// A whole frame of the fight in the window: the game's step, then the draw and the swap.
void BM_PeakBattleFrameInWindow(benchmark::State& state) {
    auto window = openWindow(state);
    if (!window) return;
    PeakBattle battle(benchScratchDir("render"));
    if (const std::string p = battle.problem(); !p.empty()) {
        state.SkipWithError(p.c_str());
        return;
    }
    battle.world().input().setScreenSize({float(width(state)), float(height(state))});
    battle.world().setRenderer(&window->renderer());
    battle.frames(60);
    const double baseline = clearAndPresentSeconds(*window, 60);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        battle.frame();
        glFinish();
    }
    const double perFrame = secondsSince(start) / double(state.iterations());
    state.counters["all_threads_cpu_ms"] = (processCpuSeconds() - cpuStart) * 1e3 / double(state.iterations());
    battle.world().setRenderer(nullptr);
    if (const std::string p = battle.problem(); !p.empty()) state.SkipWithError(("the fight fell apart: " + p).c_str());
    state.counters["clear_present_ms"] = baseline * 1e3;
    state.counters["ratio"] = perFrame / baseline;
    state.counters["fps"] = 1.0 / perFrame;
}

#define WINDOW_SIZES ->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_ClearAndPresent) WINDOW_SIZES;
BENCHMARK(BM_PeakBattleDraw) WINDOW_SIZES;
BENCHMARK(BM_PeakBattleFrameInWindow) WINDOW_SIZES;
#undef WINDOW_SIZES

}  // namespace
