// A whole floor played headless by the autoplay bot with the fixed 1/60 s step, as
// `gongde --headless --autoplay --floor N --seed S` plays it: the scene build, every frame to the
// victory or the defeat screen, the tear-down. The figure is game seconds per wall second.
// Budgets: at least 2,000 in the benchmark's process, 3,500 for the whole gongde process.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/TextResources.h"
#include "game/battle/AutoPlayer.h"
#include "game/foundation/PassData.h"
#include "game/scenes/GameScene.h"
#include "support/BenchPaths.h"

extern char** environ;

namespace {

constexpr float kFixedStep = 1.0f / 60.0f;

// This thread's CPU time: on a machine shared with other work the wall clock also counts waits.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
constexpr double kMaxGameSeconds = 3600;  // a bound in case the bot stalls

struct Outcome {
    AutoPlayReport report;
    bool finished = false;
    double frameSeconds = 0;  // wall time of the frames alone, without the build and tear-down
};

Outcome playFloor(int floor, std::uint64_t seed, const std::string& savePath) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(savePath + suffix);
    eng::KeyValueStore::openShared(savePath);
    eng::Random::seed(seed);
    Outcome out;
    {
        eng::World world;
        world.setDrawn(false);  // as the headless app's: nothing draws it
        registerGameScene(world);
        world.CreateGameObject(PassData::objectName)->AddComponent<PassData>()->SelectLevel = floor - 1;
        world.LoadSceneNow(kGameSceneName);
        auto* bot = world.CreateGameObject("AutoPlayer")->AddComponent<AutoPlayer>();
        bot->maxGameSeconds = kMaxGameSeconds;
        bot->report.floor = floor;
        bot->report.seed = seed;
        const auto start = std::chrono::steady_clock::now();
        while (!world.quitRequested()) {
            eng::MainThreadQueue::drain();
            world.step(kFixedStep);
        }
        out.frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out.finished = bot->finished();
        out.report = bot->report;
    }
    eng::KeyValueStore::shared().close();
    return out;
}

void BM_HeadlessFloor(benchmark::State& state) {
    const int floor = int(state.range(0));
    const std::uint64_t seed = std::uint64_t(state.range(1));
    eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
    eng::AudioDevice::open(true);
    const std::string save = (benchScratchDir("headless-floor") / "save.sqlite").string();
    // The first battle of a process also makes the content that later loads share (pictures
    // and sounds drawn in code); that cost is BM_HeadlessFloorProcess's, not a floor's.
    static const bool warm = [&] {
        playFloor(1, 1, save);
        return true;
    }();
    (void)warm;
    double gameSeconds = 0, wallSeconds = 0, frameSeconds = 0, cpu = 0;
    long long frames = 0;
    std::string result;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = cpuSeconds();
        const Outcome o = playFloor(floor, seed, save);
        cpu += cpuSeconds() - cpuStart;
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        if (!o.finished || o.report.result == "timeout") {
            state.SkipWithError("the bot did not finish the floor");
            return;
        }
        gameSeconds += o.report.gameSeconds;
        wallSeconds += wall;
        frameSeconds += o.frameSeconds;
        frames += o.report.frames;
        result = o.report.result;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["frames_only_game_s_per_wall_s"] = gameSeconds / frameSeconds;
    state.counters["game_s_per_cpu_s"] = gameSeconds / cpu;
    state.counters["game_s"] = gameSeconds / double(state.iterations());
    state.counters["us_per_frame"] = wallSeconds * 1e6 / double(frames);
    state.SetLabel(result + ", " + std::to_string(frames / state.iterations()) + " frames");
}
// A whole process, as a player of the command line starts it: `gongde --headless --autoplay
// --floor N --seed S`, from exec to exit, the content made in code included. The game is
// started directly, without a shell between (a shell's start is about a millisecond of CPU, a
// fiftieth of a floor-1 run), and its CPU time is its own, from wait4.
struct ProcessRun {
    std::string error;
    std::string output;  // what the game wrote on its standard output
    double cpuSeconds = 0;  // user and system of the game's process
};

ProcessRun runGame(std::vector<std::string> args) {
    ProcessRun run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        run.error = "cannot make a pipe";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        run.error = "cannot start " + args[0];
        return run;
    }
    char chunk[512];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) run.output.append(chunk, size_t(n));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        run.error = "gongde failed";
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return run;
}

void BM_HeadlessFloorProcess(benchmark::State& state) {
    const int floor = int(state.range(0));
    const std::string save = (benchScratchDir("headless-floor") / "process.sqlite").string();
    const std::vector<std::string> args{std::string(GONGDE_BINARY_DIR) + "/gongde",
                                        "--headless",
                                        "--quiet",
                                        "--autoplay",
                                        "--floor",
                                        std::to_string(floor),
                                        "--seed",
                                        std::to_string(state.range(1)),
                                        "--save",
                                        save};
    // CPU time (user and system) rather than the wall clock: a shared machine's wall clock also
    // counts the waits for a core.
    double gameSeconds = 0, wallSeconds = 0, cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const ProcessRun run = runGame(args);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(wall);
        // The summary is the last line: {"floor":1,...,"gameSeconds":73.55,...}
        const size_t at = run.output.rfind("\"gameSeconds\":");
        if (!run.error.empty() || at == std::string::npos) {
            const std::string why = run.error.empty() ? "gongde gave no summary" : run.error;
            state.SkipWithError((why + ": " + run.output.substr(0, 200)).c_str());
            return;
        }
        gameSeconds += std::strtod(run.output.c_str() + at + 14, nullptr);
        wallSeconds += wall;
        cpu += run.cpuSeconds;
    }
    state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
    state.counters["game_s_per_cpu_s"] = gameSeconds / cpu;
    state.counters["game_s"] = gameSeconds / double(state.iterations());
}
BENCHMARK(BM_HeadlessFloorProcess)
    ->Args({1, 11})
    ->Args({5, 11})
    ->Args({10, 11})
    ->ArgNames({"floor", "seed"})
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Floors 1, 5 and 10 with a fixed seed each.
BENCHMARK(BM_HeadlessFloor)
    ->Args({1, 11})
    ->Args({5, 11})
    ->Args({10, 11})
    ->ArgNames({"floor", "seed"})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The part of a floor's wall time that is not frames: building the battle scene (its models,
// textures and sounds are made in code) and tearing it down.
void BM_BuildBattleScene(benchmark::State& state) {
    eng::TextResources::setDataDir(std::string(GONGDE_SOURCE_DIR) + "/data");
    eng::AudioDevice::open(true);
    const std::string save = (benchScratchDir("headless-floor") / "build.sqlite").string();
    eng::KeyValueStore::openShared(save);
    for (auto _ : state) {
        eng::World world;
        registerGameScene(world);
        world.LoadSceneNow(kGameSceneName);
        world.step(kFixedStep);
        benchmark::DoNotOptimize(world.allObjects().size());
    }
    eng::KeyValueStore::shared().close();
}
BENCHMARK(BM_BuildBattleScene)->Unit(benchmark::kMillisecond);

}  // namespace
