// Cold start, measured on whole processes: the time from spawning the game to the first
// presented frame of the loading screen, and to the first presented frame of "main" less the
// loading screen's designed 4 s. Needs a display (run under xvfb-run).
//
// The program started is gongde_probe: the game's main() with a probe on the buffer swap
// (probe/FrameProbe.cpp) that reports each scene's first presented frame on a pipe. The clock
// starts just before posix_spawn, so the figures hold the exec, the dynamic loader, static
// start-up, the window and GL context, fonts, shaders, the scene build and the first draw. The
// file cache is warm (the first, untimed run fills it): a phone's launch after a recent one.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/BenchPaths.h"

extern char** environ;

namespace {

constexpr double kDesignedWait = 4.0;  // the loading screen's delay before "main"

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

struct Launch {
    std::string error;
    long long spawnedAt = 0;
    std::map<std::string, long long> firstFrame;  // scene -> monotonic ns
    std::vector<std::string> order;               // scenes in the order their frames came
};

// Starts the game, reads the probe's lines until exitAfter's first frame ("first": the first
// frame of all) or the end, and stops it.
Launch launch(const std::string& exitAfter) {
    Launch out;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        out.error = "pipe failed";
        return out;
    }
    const std::string program = std::string(GONGDE_BINARY_DIR) + "/bench/gongde_probe";
    const std::string save = (benchScratchDir("cold-start") / "save.sqlite").string();
    // The bound ends a game that never reaches the scene waited for, so that the read sees the end.
    std::vector<std::string> args{program, "--save", save, "--quiet", "--max-seconds", "12"};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("GONGDE_PROBE_", 0) != 0) env.emplace_back(*e);
    // The write end is inherited under its own number: only the read end was marked close-on-exec.
    const int childFd = dup(fds[1]);
    env.push_back("GONGDE_PROBE_FD=" + std::to_string(childFd));
    env.push_back("GONGDE_PROBE_EXIT=" + exitAfter);
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    out.spawnedAt = monotonicNs();
    const int rc = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data());
    close(childFd);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        out.error = "cannot start " + program;
        return out;
    }
    std::string buffer;
    char chunk[512];
    ssize_t n;
    while ((n = read(fds[0], chunk, sizeof chunk)) > 0) {
        buffer.append(chunk, size_t(n));
        size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            std::istringstream line(buffer.substr(0, nl));
            buffer.erase(0, nl + 1);
            std::string word, scene;
            long long at = 0;
            if (line >> word >> scene >> at && word == "frame" && !out.firstFrame.count(scene)) {
                out.firstFrame[scene] = at;
                out.order.push_back(scene);
            }
        }
        if (out.firstFrame.count(exitAfter) || (exitAfter == "first" && !out.order.empty())) break;
    }
    close(fds[0]);
    kill(pid, SIGKILL);  // the probe has usually ended it already
    int status = 0;
    waitpid(pid, &status, 0);
    if (exitAfter == "first" ? out.order.empty() : !out.firstFrame.count(exitAfter)) {
        std::string seen;
        for (const auto& s : out.order) seen += (seen.empty() ? "" : ", ") + s;
        out.error = "no frame of scene '" + exitAfter + "' (frames seen: " + (seen.empty() ? "none" : seen) +
                    "; is there a display?)";
    }
    return out;
}

// The first scene the game shows: the start scene with the loading screen (its name is the label).
void BM_ColdStartToLoadingScreen(benchmark::State& state) {
    const Launch first = launch("first");  // untimed: fills the file cache
    if (!first.error.empty()) {
        state.SkipWithError(first.error.c_str());
        return;
    }
    for (auto _ : state) {
        const Launch run = launch("first");
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(double(run.firstFrame.at(run.order.front()) - run.spawnedAt) * 1e-9);
    }
    state.SetLabel("first scene: " + first.order.front());
}
BENCHMARK(BM_ColdStartToLoadingScreen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// Up to the first frame of the menu, less the 4 s the loading screen waits by design.
void BM_ColdStartToMainMenu(benchmark::State& state) {
    for (auto _ : state) {
        const Launch run = launch("main");
        if (!run.error.empty()) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        const double seconds = double(run.firstFrame.at("main") - run.spawnedAt) * 1e-9 - kDesignedWait;
        state.SetIterationTime(seconds);
    }
    state.counters["designed_wait_s"] = kDesignedWait;
}
BENCHMARK(BM_ColdStartToMainMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The peak memory of a window run as a player makes it: the loading screen, the menu, the
// three-card chest into the first floor, and half a minute of its battle, the game's own
// window at its default 540 x 960. The run is an automation script, so it steps fixed frames;
// its screenshots make it draw the menu once and the battle every second of it, so that every
// picture and mesh the battle shows is on the GL's side too. The figure is the peak resident set
// of the process (the kernel's ru_maxrss), the GL driver's own memory (llvmpipe under Xvfb) in it.
void BM_WindowRunPeakMemory(benchmark::State& state) {
    const std::filesystem::path dir = benchScratchDir("window-memory");
    const std::string script = (dir / "menu-and-floor.txt").string();
    {
        std::ofstream out(script);
        out << "wait 4.5\nexpect-active MainUI true\nscreenshot " << (dir / "menu.png").string()
            << "\nclick btnBaoXiang\nwait 2.5\nexpect-active plProps true\nclick prop2\nwait 0.2\n"
               "click startGame\nwait 0.1\nexpect-active UIGame true\n";
        for (int shot = 1; shot <= 30; ++shot)
            out << "wait 1\nscreenshot " << (dir / ("battle" + std::to_string(shot) + ".png")).string() << "\n";
        out << "quit\n";
    }
    const std::string program = std::string(GONGDE_BINARY_DIR) + "/gongde";
    double peakMb = 0;
    for (auto _ : state) {
        const std::string save = (dir / "save.sqlite").string();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(save + suffix);
        std::vector<std::string> args{program, "--quiet", "--window", "540x960", "--save", save, "--script", script};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const auto start = monotonicNs();
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError(("cannot start " + program).c_str());
            return;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        state.SetIterationTime(double(monotonicNs() - start) * 1e-9);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the window run failed (is there a display? run it by hand to see)");
            return;
        }
        peakMb = std::max(peakMb, double(usage.ru_maxrss) / 1024.0);  // ru_maxrss is in KiB
    }
    state.counters["peak_rss_mb"] = peakMb;
}
BENCHMARK(BM_WindowRunPeakMemory)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
