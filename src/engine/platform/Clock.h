#pragma once
#include <chrono>
#include <optional>

namespace eng {

// Wall-clock time for everything that outlives a run (timers stored as end instants).
// Tests pin it with an override. Thread-safe.
class Clock {
public:
    using time_point = std::chrono::system_clock::time_point;

    // The system clock, or the override while one is installed.
    static time_point now();
    // std::nullopt returns to the system clock.
    static void setOverride(std::optional<time_point> fixed);
};

}  // namespace eng
