// The phone's clock is set forward or back, reset to 1970, or changes zone while timers run:
// the seconds left follow the stored end but never exceed the time granted, never wrap around,
// and the countdown shown is never negative.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "ReliabilitySupport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeText.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"

namespace reliability_test {
namespace {

using namespace std::chrono_literals;
using time_point = std::chrono::system_clock::time_point;
constexpr auto kYear = std::chrono::seconds(31556952);

// 2026-03-14 09:26:53 UTC.
const time_point kNow = time_point(std::chrono::seconds(1773480413));

class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneScope() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

class ClockJump : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(eng::KeyValueStore::openShared(dir.file("save.sqlite"))); }
    void TearDown() override {
        eng::Clock::setOverride(std::nullopt);
        eng::KeyValueStore::shared().close();
    }
    static void clockAt(time_point t) { eng::Clock::setOverride(t); }
    static std::string shown(int seconds) { return TimeTool::Instance().convertNumToTime(seconds); }

    TempDir dir;
    PlayerStorage& storage = PlayerStorage::Instance();
};

TEST_F(ClockJump, SecondsLeftFollowTheStoredEndWhereverTheClockGoes) {
    struct Case {
        const char* what;
        time_point setAt;   // the clock when the blessing was granted (600 s)
        time_point readAt;  // the clock when the game looks again
        int left;           // seconds left then
        const char* text;   // the countdown shown
    };
    const Case cases[] = {
        {"no jump", kNow, kNow + 100s, 500, "08:20"},
        // Back before the grant: the whole grant is left, not the jump on top of it.
        {"set back an hour", kNow, kNow - 1h, 600, "10:00"},
        {"set back a year", kNow, kNow - kYear, 600, "10:00"},
        {"set forward a day", kNow, kNow + 24h, -85800, "00:00"},
        {"set forward past the end by a second", kNow, kNow + 601s, -1, "00:00"},
        {"reset to 1970", kNow, time_point{}, 600, "10:00"},
        {"granted a year ahead", kNow + kYear, kNow, 600, "10:00"},
        {"granted a century ahead", kNow + 100 * kYear, kNow, 600, "10:00"},
        {"granted in 1970", time_point{}, kNow, 600 - 1773480413, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::KeyValueStore::shared().DeleteAll();
        clockAt(c.setAt);
        storage.setDivineSecond(TIMERTYPE::divineAttackTime, 600);
        clockAt(c.readAt);
        const int left = storage.getDivineSecond(TIMERTYPE::divineAttackTime);
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(shown(left), c.text);
    }
}

TEST_F(ClockJump, TimeAddedAfterAJumpCountsFromTheEndOrFromTheNewNow) {
    clockAt(kNow);
    storage.setDivineSecond(TIMERTYPE::divineGdTime, 600);
    // Set back an hour: still running with its 600 s, so a second blessing extends it to 1200.
    clockAt(kNow - 1h);
    storage.setDivineSecond(TIMERTYPE::divineGdTime, 600);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineGdTime), 1200);
    // Forward a week: it ran out, so the next one starts now.
    clockAt(kNow + 7 * 24h);
    EXPECT_LE(storage.getDivineSecond(TIMERTYPE::divineGdTime), 0);
    storage.setDivineSecond(TIMERTYPE::divineGdTime, 600);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineGdTime), 600);
    // And back to the original time: no more than was granted is left.
    clockAt(kNow);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineGdTime), 600);
}

TEST_F(ClockJump, AfterTheClockWentBackTheTimerCountsDownFromWhatWasGranted) {
    // A year ahead while the lots were drawn, then put right: the cooldown and a blessing won
    // meanwhile last their ten minutes from the correction, not a year.
    clockAt(kNow + kYear);
    storage.setDivineSecond(TIMERTYPE::divineTime, 600);
    storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);
    storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);  // a second good lot of the kind
    struct Step {
        std::chrono::seconds after;  // since the clock was put right
        int cooldown, blessing;
    } steps[] = {{0s, 600, 1200}, {100s, 500, 1100}, {600s, 0, 600}, {1200s, -600, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.after.count());
        clockAt(kNow + s.after);
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineTime), s.cooldown);
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), s.blessing);
    }
}

TEST_F(ClockJump, ABareEndFromAnEarlierBuildIsBelievedForOneGrantAtMost) {
    eng::KeyValueStore& kv = eng::KeyValueStore::shared();
    struct Case {
        const char* what;
        time_point end;
        int left;
    } cases[] = {
        {"ends in five minutes", kNow + 300s, 300},
        {"ends in a year", kNow + kYear, 600},
        {"ended an hour ago", kNow - 1h, -3600},
    };
    clockAt(kNow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kv.SetString(PlayerStorage::PLAYER_DIVINE_TIME, eng::DateTimeText::format(c.end));
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineTime), c.left);
    }
}

TEST_F(ClockJump, AZoneChangeOrASummerTimeEndMovesNoTimer) {
    struct Case {
        const char* what;
        const char* setZone;
        const char* readZone;
        time_point setAt, readAt;
        int left;
    };
    // 2026-10-25 00:55 UTC is 02:55 summer time in Berlin; at 01:00 UTC the clocks go back.
    const time_point beforeChange = time_point(std::chrono::seconds(1792889700));
    const Case cases[] = {
        {"flight from Shanghai to Los Angeles", "Asia/Shanghai", "America/Los_Angeles", kNow, kNow + 60s, 540},
        {"across a whole-day offset", "Pacific/Kiritimati", "Pacific/Pago_Pago", kNow, kNow, 600},
        {"summer time ends while it runs", "Europe/Berlin", "Europe/Berlin", beforeChange, beforeChange + 10min, 0},
        {"half-hour zones", "Australia/Lord_Howe", "Asia/Kolkata", kNow, kNow + 599s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::KeyValueStore::shared().DeleteAll();
        {
            ZoneScope zone(c.setZone);
            clockAt(c.setAt);
            storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);
        }
        ZoneScope zone(c.readZone);
        clockAt(c.readAt);
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), c.left);
    }
}

}  // namespace
}  // namespace reliability_test
