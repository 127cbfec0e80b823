// Any text as a stored timer: refused or read, never a crash. A text that reads writes back
// as a text that reads as the same instant in any zone, and the timer built on it shows a
// countdown that is never negative and runs once time is added to it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeText.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"

namespace {

const char* const kZones[] = {"UTC", "Asia/Shanghai", "America/Los_Angeles", "Australia/Lord_Howe", "Pacific/Kiritimati",
                              "Europe/Berlin"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    fuzz::scratchStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the zone the game runs in; the rest is the stored text.
    setenv("TZ", kZones[data[0] % (sizeof kZones / sizeof kZones[0])], 1);
    tzset();
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (auto instant = eng::DateTimeText::parse(text)) {
        const std::string written = eng::DateTimeText::format(*instant);
        const auto reread = eng::DateTimeText::parse(written);
        fuzz::require(reread == instant, "\"" + text + "\" writes as \"" + written + "\", which reads differently");
    }

    // 2026-03-14 09:26:53 UTC.
    eng::Clock::setOverride(std::chrono::system_clock::time_point(std::chrono::seconds(1773480413)));
    PlayerStorage& storage = PlayerStorage::Instance();
    eng::KeyValueStore::shared().SetString(PlayerStorage::PLAYER_DIVINE_TIME_RATE, text);
    const int left = storage.getDivineSecond(TIMERTYPE::divineRateTime);
    fuzz::require(fuzz::countdownShape(TimeTool::Instance().convertNumToTime(left)), "countdown text for " + std::to_string(left));
    storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);
    const int after = storage.getDivineSecond(TIMERTYPE::divineRateTime);
    fuzz::require(after >= 599, "600 s added to the timer \"" + text + "\" leave " + std::to_string(after));
    eng::Clock::setOverride(std::nullopt);
    return 0;
}
