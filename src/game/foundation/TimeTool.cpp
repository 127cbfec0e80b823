#include "game/foundation/TimeTool.h"

#include <cstdio>
#include <cstdlib>

using std::chrono::duration_cast;

int TimeTool::GetSubSeconds(time_point startTimer, time_point endTimer) const {
    // duration_cast truncates toward zero.
    return int(duration_cast<std::chrono::seconds>(startTimer - endTimer).count());
}

int TimeTool::GetSubMinutes(time_point startTimer, time_point endTimer) const {
    return int(std::llabs(duration_cast<std::chrono::minutes>(startTimer - endTimer).count()));
}

int TimeTool::GetSubHours(time_point startTimer, time_point endTimer) const {
    return int(std::llabs(duration_cast<std::chrono::hours>(startTimer - endTimer).count()));
}

int TimeTool::GetSubDays(time_point startTimer, time_point endTimer) const {
    return int(std::llabs(duration_cast<std::chrono::hours>(startTimer - endTimer).count() / 24));
}

std::string TimeTool::convertNumToTime(int num) const {
    if (num < 0) num = 0;
    const int hours = (num / 3600) % 24;
    const int minutes = (num / 60) % 60;
    const int seconds = num % 60;
    char text[16];
    if (hours >= 1) std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    else std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}
