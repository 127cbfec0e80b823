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

    kv().SetInt(PlayerStorage::PLAYER_DIVINE_FREE_COUNT, INT_MIN + 1);
    storage.setFreeDivineCount(-5);
    EXPECT_EQ(storage.getFreeDivineCount(), INT_MIN);
}

struct StoredEnd {
    const char* what;
    const char* text;
    int left;         // seconds left as read
    int leftAfterAdd;  // after 600 s more
};

// fuzz_date_time/end-before-the-clock-can-subtract and end-at-the-clock-limit: end times the
// clock can hold, so far from now that the difference, or the end plus 600 s, could not be counted.
TEST_F(FuzzFindings, TimerEndsAtTheClocksLimitsNeitherWrapNorOverflow) {
    const StoredEnd cases[] = {
        {"before the clock can subtract", "1678-01-01T00:00:00-05:30", INT_MIN, 600},
        {"at the clock's upper limit", "2262-04-11T23:47:16Z", INT_MAX, INT_MAX},
        {"a century ahead", "2126-03-14T09:26:53Z", INT_MAX, INT_MAX},
        {"a century ago", "1926-03-14T09:26:53Z", INT_MIN, 600},
    };
    for (const StoredEnd& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(eng::DateTimeText::parse(c.text).has_value()) << "the reader takes " << c.text;
        kv().SetString(PlayerStorage::PLAYER_DIVINE_TIME_RATE, c.text);
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), c.left);
        storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);
        EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), c.leftAfterAdd);
        EXPECT_EQ(TimeTool::Instance().convertNumToTime(c.left).size() % 3, 2u);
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
