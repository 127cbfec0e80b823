#pragma once
// Shared by the libFuzzer programs: a checked property that stops the run with its reason, and
// a quiet save store on a scratch file (in memory-backed /dev/shm where there is one, so that
// each input costs no disk flush).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

namespace fuzz {

// A broken property is a finding like a crash: the input is kept as a crash artifact.
[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void require(bool holds, const std::string& what) {
    if (!holds) fail(what);
}

inline bool oneLine(std::string_view text) { return !text.empty() && text.find('\n') == std::string_view::npos; }

// A countdown as the game shows it: "MM:SS" or "HH:MM:SS", two digits each but the hours,
// which count on past a day.
inline bool countdownShape(std::string_view text) {
    if (text.size() < 5) return false;
    const size_t minutes = text.size() - 5;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool colon = i == minutes + 2 || (minutes > 0 && i == minutes - 1);
        if (colon ? text[i] != ':' : (text[i] < '0' || text[i] > '9')) return false;
    }
    return minutes == 0 || minutes >= 3;
}

// Drops the log: the game warns about bad input, which is every other input here.
inline void silenceLog() {
    eng::Debug::setSink([](eng::LogLevel, std::string_view) {});
}

// Points the process-wide store at a fresh scratch file.
inline void scratchStore() {
    namespace fs = std::filesystem;
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("gongde-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    if (!eng::KeyValueStore::openShared((dir / "save.sqlite").string())) fail("no scratch store");
    // Removed at exit; the open store keeps its files until then.
    static const std::string keep = dir.string();
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(keep, ec);
    });
}

}  // namespace fuzz
