/*
 * Turns a timer's two instants into one text joined by a slash, and back; text without a slash is
 * read as the end alone.
 */
#include "game/foundation/TimerSpan.h"

#include "engine/platform/DateTimeText.h"

std::string TimerSpan::format() const {
    return eng::DateTimeText::format(start) + "/" + eng::DateTimeText::format(end);
}

std::optional<TimerSpan> TimerSpan::parse(std::string_view text) {
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos) {
        const auto end = eng::DateTimeText::parse(text);
        if (!end) return std::nullopt;
        // An end near the clock's earliest instant has no room for its run before it.
        const auto run = std::chrono::seconds(bareEndSeconds);
        // With bareEndSeconds at 600, an end of 17:36:53 gets the start 17:26:53.
        const time_point start = *end >= time_point::min() + run ? *end - run : time_point::min();
        return TimerSpan{start, *end};
    }
    const auto start = eng::DateTimeText::parse(text.substr(0, slash));
    const auto end = eng::DateTimeText::parse(text.substr(slash + 1));
    // An end equal to its start passes; one unreadable half rejects the whole text.
    if (!start || !end || *end < *start) return std::nullopt;
    return TimerSpan{*start, *end};
}
