// Faults the fuzzers found, each kept with the input that showed it (the same inputs are in
// tests/fuzz/regressions/). Under the sanitizer build these would stop on the overflow itself.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "ReliabilitySupport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeText.h"
#include "engine/platform/KeyValueStore.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"
#include "game/foundation/TimerSpan.h"

namespace reliability_test {
namespace {

using time_point = std::chrono::system_clock::time_point;
const time_point kNow = time_point(std::chrono::seconds(1773480413));  // 2026-03-14 09:26:53 UTC

class FuzzFindings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::KeyValueStore::openShared(dir.file("save.sqlite")));
        eng::Clock::setOverride(kNow);
    }
    void TearDown() override {
        eng::Clock::setOverride(std::nullopt);
        eng::KeyValueStore::shared().close();
    }

    eng::KeyValueStore& kv() { return eng::KeyValueStore::shared(); }
    TempDir dir;
    PlayerStorage& storage = PlayerStorage::Instance();
    LogCapture log;
};

// fuzz_store_values/free-count-overflow: two grants of free draws that together pass the int range.
TEST_F(FuzzFindings, FreeDrawsStopAtTheEndsOfTheRange) {
    storage.setFreeDivineCount(1081361219);
    storage.setFreeDivineCount(1124073472);
    EXPECT_EQ(storage.getFreeDivineCount(), INT_MAX);
    storage.setFreeDivineCount(-1);
    EXPECT_EQ(storage.getFreeDivineCount(), INT_MAX - 1);

    // A count below zero is no count the game keeps: it reads as none, and taking more away
    // leaves none.
    kv().SetInt(PlayerStorage::PLAYER_DIVINE_FREE_COUNT, INT_MIN + 1);
    storage.setFreeDivineCount(-5);
    EXPECT_EQ(storage.getFreeDivineCount(), 0);
    EXPECT_EQ(kv().GetInt(PlayerStorage::PLAYER_DIVINE_FREE_COUNT, -1), 0);
}

struct StoredEnd {
    const char* what;
    const char* text;
    int left;         // seconds left as read
    int leftAfterAdd;  // after 600 s more
    const char* shown;  // the countdown for what is left as read
};

// fuzz_date_time/end-before-the-clock-can-subtract and end-at-the-clock-limit: end times the
// clock can hold, so far from now that the difference, or the end plus 600 s, could not be counted.
// A bare end is believed for one grant at most; a span may really reach that far.
TEST_F(FuzzFindings, TimerEndsAtTheClocksLimitsNeitherWrapNorOverflow) {
    const StoredEnd cases[] = {
        {"before the clock can subtract", "1678-01-01T00:00:00-05:30", INT_MIN, 600, "00:00"},
        {"at the clock's upper limit", "2262-04-11T23:47:16Z", 600, 1200, "10:00"},
        {"a century ahead", "2126-03-14T09:26:53Z", 600, 1200, "10:00"},
        {"a century ago", "1926-03-14T09:26:53Z", INT_MIN, 600, "00:00"},
        {"granted up to the clock's upper limit", "2026-03-14T09:26:53Z/2262-04-11T23:47:16Z", INT_MAX, INT_MAX,
         "596523:14:07"},
        {"granted for two centuries a century ago", "1926-03-14T09:26:53Z/2126-03-14T09:26:53Z", INT_MAX, INT_MAX,
         "596523:14:07"},
    };
    for (const StoredEnd& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(TimerSpan::parse(c.text).has_value()) << "the reader takes " << c.text;
        kv().SetString(PlayerStorage::PLAYER_DIVINE_TIME_RATE, c.text);
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), c.left);
        storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), c.leftAfterAdd);
        EXPECT_EQ(TimeTool::Instance().convertNumToTime(c.left), c.shown);
    }
}

TEST(FuzzFindingsTime, DifferencesBeyondTheClocksSpanStopAtTheIntRange) {
    const TimeTool& tool = TimeTool::Instance();
    const time_point far = time_point::max(), early = time_point::min();
    EXPECT_EQ(tool.GetSubSeconds(far, early), INT_MAX);
    EXPECT_EQ(tool.GetSubSeconds(early, far), INT_MIN);
    EXPECT_EQ(tool.GetSubSeconds(far, kNow), INT_MAX);
    EXPECT_EQ(tool.GetSubDays(early, far), int(std::chrono::duration_cast<std::chrono::hours>(time_point::duration::max()).count() / 24));
    EXPECT_GT(tool.GetSubMinutes(far, early), 0);
    EXPECT_GT(tool.GetSubHours(early, far), 0);
}

}  // namespace
}  // namespace reliability_test
