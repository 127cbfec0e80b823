#pragma once
#include <chrono>
#include <string>

#include "game/foundation/Singleton.h"

// Date-time differences and the countdown text under every running timer.
class TimeTool : public Singleton<TimeTool> {
public:
    using time_point = std::chrono::system_clock::time_point;

    TimeTool() = default;

    // startTimer - endTimer in whole seconds, signed, truncated toward zero: with a future end
    // as startTimer and now as endTimer, the time left.
    int GetSubSeconds(time_point startTimer, time_point endTimer) const;
    // |startTimer - endTimer| in whole minutes, hours, days.
    int GetSubMinutes(time_point startTimer, time_point endTimer) const;
    int GetSubHours(time_point startTimer, time_point endTimer) const;
    int GetSubDays(time_point startTimer, time_point endTimer) const;
    // "HH:MM:SS" from one hour up, else "MM:SS"; a day or more counts on in the hours
    // ("24:01:00"), so that what shows is what remains; a negative count reads "00:00".
    std::string convertNumToTime(int num) const;
};
