#include "game/battle/AutoPlayReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

std::string AutoPlayReport::toJson() const {
    nlohmann::ordered_json j;
    j["floor"] = floor;
    j["result"] = result;
    j["bossesBeaten"] = bossesBeaten;
    j["bossCount"] = bossCount;
    j["merit"] = merit;
    j["title"] = title;
    // Hundredths are enough, and a fixed rounding keeps equal runs' lines equal as text.
    j["gameSeconds"] = std::round(gameSeconds * 100.0) / 100.0;
    j["frames"] = frames;
    j["revives"] = revives;
    j["seed"] = seed;
    return j.dump();
}
