/*
 * Passes each message through emit(), which hands it to the installed sink or else writes a
 * prefixed line to stderr.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace eng::Debug {

namespace {
Sink g_sink;
bool g_quiet = false;

void emit(LogLevel level, std::string_view message) {
    if (g_sink) {
        g_sink(level, message);
        return;
    }
    // Reached only without a sink, so a sink receives information lines even when quiet.
    if (level == LogLevel::Info && g_quiet) return;
    const char* prefix = level == LogLevel::Info ? "[info] " : level == LogLevel::Warning ? "[warn] " : "[error] ";
    // A string_view need not end in a null, so the precision bounds the read.
    std::fprintf(stderr, "%s%.*s\n", prefix, int(message.size()), message.data());
}
}  // namespace

void Log(std::string_view message) { emit(LogLevel::Info, message); }
void LogWarning(std::string_view message) { emit(LogLevel::Warning, message); }
void LogError(std::string_view message) { emit(LogLevel::Error, message); }

Sink setSink(Sink sink) {
    Sink old = std::move(g_sink);
    g_sink = std::move(sink);
    return old;
}

void setQuiet(bool quiet) { g_quiet = quiet; }

}  // namespace eng::Debug
