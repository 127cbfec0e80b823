#pragma once
#include <cstdint>
#include <string>

// How an autoplayed battle ended, as the one-line summary of a headless run.
struct AutoPlayReport {
    int floor = 1;              // 1..10, as given on the command line
    std::string result;         // "win", "dead", or "timeout" when the run was cut short
    int bossesBeaten = 0;
    int bossCount = 0;
    int merit = 0;
    int title = 0;              // the battle's title level 0..7
    double gameSeconds = 0;
    long long frames = 0;
    int revives = 0;
    std::uint64_t seed = 0;

    // One JSON object on one line, the fields in the order above.
    std::string toJson() const;
};
