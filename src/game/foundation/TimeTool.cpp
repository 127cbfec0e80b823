#include "game/foundation/TimeTool.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

using std::chrono::duration_cast;

namespace {

using Duration = std::chrono::system_clock::duration;

// Instants read from a save may lie centuries apart, further than the clock's ticks can span:
// such a difference stops at the longest duration instead of overflowing.
Duration difference(TimeTool::time_point start, TimeTool::time_point end) {
    Duration::rep ticks;
    if (__builtin_sub_overflow(start.time_since_epoch().count(), end.time_since_epoch().count(), &ticks))
        return start > end ? Duration::max() : Duration::min();
    return Duration(ticks);
}

int toInt(long long count) { return int(std::clamp<long long>(count, INT_MIN, INT_MAX)); }

}  // namespace

int TimeTool::GetSubSeconds(time_point startTimer, time_point endTimer) const {
    // duration_cast truncates toward zero; beyond the int range the count stops at its end.
    return toInt(duration_cast<std::chrono::seconds>(difference(startTimer, endTimer)).count());
}

int TimeTool::GetSubMinutes(time_point startTimer, time_point endTimer) const {
    return toInt(std::llabs(duration_cast<std::chrono::minutes>(difference(startTimer, endTimer)).count()));
}

int TimeTool::GetSubHours(time_point startTimer, time_point endTimer) const {
    return toInt(std::llabs(duration_cast<std::chrono::hours>(difference(startTimer, endTimer)).count()));
}

int TimeTool::GetSubDays(time_point startTimer, time_point endTimer) const {
    return toInt(std::llabs(duration_cast<std::chrono::hours>(difference(startTimer, endTimer)).count() / 24));
}

std::string TimeTool::convertNumToTime(int num) const {
    if (num < 0) num = 0;
    const int hours = num / 3600;
    const int minutes = (num / 60) % 60;
    const int seconds = num % 60;
    char text[24];
    if (hours >= 1) std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    else std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}
