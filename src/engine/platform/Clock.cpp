/*
 * Hands out wall-clock time through one mutex-guarded override that, while set, stands in for the
 * system clock on every calling thread.
 */
#include "engine/platform/Clock.h"

#include <mutex>

namespace eng {

namespace {
std::mutex g_mutex;
std::optional<Clock::time_point> g_override;
}  // namespace

Clock::time_point Clock::now() {
    {
        std::lock_guard lock(g_mutex);
        if (g_override) return *g_override;
    }
    return std::chrono::system_clock::now();
}

void Clock::setOverride(std::optional<time_point> fixed) {
    std::lock_guard lock(g_mutex);
    g_override = fixed;
}

}  // namespace eng
