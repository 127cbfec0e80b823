#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The one text form of an instant that the game stores: local time to the whole second with
// its UTC offset, "2026-12-23T15:10:17+08:00". Built by hand so that neither the process
// locale nor a change of time zone between writing and reading alters what is read back.
class DateTimeText {
public:
    // Local time (TZ), fractions of a second dropped.
    static std::string format(std::chrono::system_clock::time_point t);
    // Exactly the form above, with any offset or "Z"; nullopt for anything else, including
    // out-of-range fields and trailing text.
    static std::optional<std::chrono::system_clock::time_point> parse(std::string_view text);
};

}  // namespace eng
