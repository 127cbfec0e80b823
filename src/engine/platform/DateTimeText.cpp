/*
 * Turns an instant into local-time text with its UTC offset and back again. Formatting takes the
 * offset from the C library's time zone rules. Parsing moves a cursor through the text with two
 * small readers and does its own calendar arithmetic, so it never consults the local zone.
 */
#include "engine/platform/DateTimeText.h"

#include <ctime>
#include <limits>

namespace eng {

using std::chrono::system_clock;

namespace {

// Reads exactly `digits` decimal digits at pos.
bool readNumber(std::string_view text, size_t& pos, int digits, int& out) {
    if (pos + digits > text.size()) return false;
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Reached only when all the digits were good, so a failure leaves pos and out as they were.
    pos += digits;
    out = value;
    return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::string DateTimeText::format(system_clock::time_point t) {
    // Floor rounds towards the past: half a second before 1970 becomes -1, not 0 as a plain cast
    // would give.
    const auto whole = std::chrono::floor<std::chrono::seconds>(t);
    const std::time_t secs = std::time_t(whole.time_since_epoch().count());
    std::tm tm{};
    long offset = 0;
    if (localtime_r(&secs, &tm)) {
        offset = tm.tm_gmtoff;
    } else {
        gmtime_r(&secs, &tm);
    }
    // Zones used to keep local mean time (offsets with seconds) before about 1900; such an offset
    // cannot be written in this form, so those instants are written in UTC to read back exactly.
    if (offset % 60 != 0) {
        gmtime_r(&secs, &tm);
        offset = 0;
    }
    char buffer[40];
    // The sign is printed apart from the digits: an offset of -19800 gives '-', then 19800 / 3600
    // = 5 and 330 % 60 = 30, so "-05:30".
    const long absOffset = offset < 0 ? -offset : offset;
    const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                                tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                                offset < 0 ? '-' : '+', absOffset / 3600, absOffset / 60 % 60);
    return std::string(buffer, n > 0 ? size_t(n) : 0);
}

std::optional<system_clock::time_point> DateTimeText::parse(std::string_view text) {
    size_t pos = 0;
    int year, month, day, hour, minute, second;
    if (!readNumber(text, pos, 4, year) || !expect(text, pos, '-') || !readNumber(text, pos, 2, month) ||
        !expect(text, pos, '-') || !readNumber(text, pos, 2, day) || !expect(text, pos, 'T') ||
        !readNumber(text, pos, 2, hour) || !expect(text, pos, ':') || !readNumber(text, pos, 2, minute) ||
        !expect(text, pos, ':') || !readNumber(text, pos, 2, second))
        return std::nullopt;

    long offsetSeconds = 0;
    // A failed expect does not move pos, so the sign can be looked for at the same place.
    if (expect(text, pos, 'Z')) {
        offsetSeconds = 0;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const bool negative = text[pos++] == '-';
        int offHours, offMinutes;
        if (!readNumber(text, pos, 2, offHours) || !expect(text, pos, ':') || !readNumber(text, pos, 2, offMinutes))
            return std::nullopt;
        if (offHours > 23 || offMinutes > 59) return std::nullopt;
        offsetSeconds = (offHours * 60L + offMinutes) * 60L * (negative ? -1 : 1);
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                           std::chrono::day(unsigned(day))};
    // Only upper bounds are tested for the time, since readNumber accepts no minus sign. ok()
    // refuses dates such as 30 February, and a leap second written as 60 is refused too.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;

    // The offset is subtracted to reach UTC: 15:10:17+08:00 loses 28800 seconds and becomes
    // 07:10:17.
    const long long seconds = std::chrono::sys_days(date).time_since_epoch().count() * 86400LL + hour * 3600LL +
                              minute * 60LL + second - offsetSeconds;
    // The system clock counts nanoseconds in 64 bits: about 292 years either side of 1970.
    const long long limit = std::chrono::duration_cast<std::chrono::seconds>(system_clock::duration::max()).count();
    // Must come before the conversion to the clock's finer unit, which would overflow for a valid
    // date in the year 9999.
    if (seconds > limit || seconds < -limit) return std::nullopt;
    return system_clock::time_point(std::chrono::seconds(seconds));
}

}  // namespace eng
