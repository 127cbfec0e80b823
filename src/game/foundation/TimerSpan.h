#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// A timer as the save keeps it: the instant its current run began and the instant it ends,
// "2026-03-14T17:26:53+08:00/2026-03-14T17:36:53+08:00" (both in eng::DateTimeText's form).
// The start bounds what the end may be believed: however the device's clock was moved, the
// time left is never more than the time granted.
struct TimerSpan {
    using time_point = std::chrono::system_clock::time_point;

    time_point start;
    time_point end;

    // What a bare end instant, as earlier builds stored a timer, is taken to have run for: one
    // grant of the divination's length.
    static constexpr int bareEndSeconds = 600;

    std::string format() const;
    // Either form; nothing for any other text, or for an end before its start.
    static std::optional<TimerSpan> parse(std::string_view text);
};
