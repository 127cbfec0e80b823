/*
 * Checks what the player's save keeps: best results, settings, boss counts and timers, along with
 * the timer text format and the time arithmetic on their own. Each fixture test gets an empty
 * store in a temporary file and a clock fixed at kNow, so remaining times can be stated to the
 * second. Tests go both ways, planting raw values in the store and reading them through
 * PlayerStorage, or setting them through PlayerStorage and checking the raw keys. The key names
 * and text forms here are therefore part of the contract: changing one would lose what players
 * have already saved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <climits>
#include <functional>
#include <optional>

#include "FoundationTestSupport.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DateTimeText.h"
#include "game/foundation/PlayerStorage.h"
#include "game/foundation/TimeTool.h"
#include "game/foundation/TimerSpan.h"

using namespace std::chrono_literals;
using foundation_test::LogCapture;
using foundation_test::ScratchStore;

namespace {

using time_point = std::chrono::system_clock::time_point;

// 2026-03-14 09:26:53 UTC and a little.
const time_point kNow = time_point(std::chrono::seconds(1773480413)) + 300ms;

class PlayerStorageTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Clock::setOverride(kNow); }
    // The override is global, so it is lifted after each test; otherwise the fixed time would leak
    // into tests that use the real clock.
    void TearDown() override { eng::Clock::setOverride(std::nullopt); }
    void setNow(time_point t) { eng::Clock::setOverride(t); }

    ScratchStore store;
    PlayerStorage& storage = PlayerStorage::Instance();
};

// Missing keys read as defaults: no floor won is -1, since floor 0 is a real floor, and both sound
// and vibration start switched on.
TEST_F(PlayerStorageTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(storage.getTitle(), 0);
    EXPECT_EQ(storage.getGongDe(), 0);
    EXPECT_FLOAT_EQ(storage.getLmd(), 0.7f);
    EXPECT_TRUE(storage.getSound());
    EXPECT_TRUE(storage.getVibrate());
    EXPECT_EQ(storage.getCurLevel(), -1);
    for (int floor = 0; floor < 10; ++floor) EXPECT_EQ(storage.getBossCount(floor), 0) << floor;
    for (int t = 0; t < 4; ++t) EXPECT_EQ(storage.getDivineSecond(static_cast<TIMERTYPE>(t)), 0) << t;
    EXPECT_EQ(storage.getFreeDivineCount(), 0);
    EXPECT_FALSE(storage.getDesktopState());
    EXPECT_FALSE(store.kv().HasKey(PlayerStorage::PLAYER_DIVINE_TIME)) << "reading writes nothing";
}

// Each setter keeps the larger of the stored and the new value, so writing 2, 5, 3, 5 leaves 5.
// For floors, -1 means none won, and writing -1 or less changes nothing.
TEST_F(PlayerStorageTest, BestValuesOnlyRise) {
    struct Case {
        const char* what;
        std::function<void(int)> set;
        std::function<int()> get;
        std::vector<int> writes;
        int expected;
    };
    PlayerStorage& s = storage;
    const std::vector<Case> cases{
        {"title", [&](int v) { s.setTitle(v); }, [&] { return s.getTitle(); }, {2, 5, 3, 5}, 5},
        {"merit", [&](int v) { s.setGongDe(v); }, [&] { return s.getGongDe(); }, {120, 80, 300, 299}, 300},
        {"floor", [&](int v) { s.setCurLevel(v); }, [&] { return s.getCurLevel(); }, {3, 2}, 3},
        {"floor stays unwon", [&](int v) { s.setCurLevel(v); }, [&] { return s.getCurLevel(); }, {-1, -5}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.kv().DeleteAll();
        for (int v : c.writes) c.set(v);
        EXPECT_EQ(c.get(), c.expected);
    }
    // This looks at the store as the last case left it, so the unwon floor has to stay the final
    // entry of the table.
    EXPECT_EQ(store.kv().GetInt("PlayerCurLevel", 99), 99) << "an unwon floor is never written";
}

// Titles run from 0 to 7. Unlike other damaged values, a title outside that range is replaced in
// the store by the read itself.
TEST_F(PlayerStorageTest, AnImpossibleStoredTitleIsReset) {
    for (int stored : {9, 8, -3}) {
        SCOPED_TRACE(stored);
        store.kv().SetInt("MaxTitle", stored);
        EXPECT_EQ(storage.getTitle(), 0);
        EXPECT_EQ(store.kv().GetInt("MaxTitle", -99), 0);
        // A stored 9 left in place would beat this 3 under the rule that only higher titles are
        // kept, and the player could never earn a title again.
        storage.setTitle(3);
        EXPECT_EQ(storage.getTitle(), 3);
    }
    store.kv().SetInt("MaxTitle", 7);
    EXPECT_EQ(storage.getTitle(), 7);
}

// Reading a damaged value must not change the store or disturb other keys. The player gets the
// default, and the log names the key once even though the value is read twice.
TEST_F(PlayerStorageTest, AStoredValueOutsideItsRangeReadsAsTheDefaultWithOneWarning) {
    PlayerStorage& s = storage;
    eng::KeyValueStore& kv = store.kv();
    struct Case {
        const char* key;
        std::function<void()> plant;
        std::function<bool()> readsDefault;
    };
    // The planted values sit just outside each range where they can: 0.19 and 1.51 around 0.2 to
    // 1.5, -2 and 10 around the floors. NaN needs a row of its own because it compares false with
    // any bound, so a test for "too small or too large" would let it through.
    const std::vector<Case> cases{
        {"PlayerLmd", [&] { kv.SetFloat("PlayerLmd", NAN); }, [&] { return s.getLmd() == 0.7f; }},
        {"PlayerLmd", [&] { kv.SetFloat("PlayerLmd", INFINITY); }, [&] { return s.getLmd() == 0.7f; }},
        {"PlayerLmd", [&] { kv.SetFloat("PlayerLmd", -INFINITY); }, [&] { return s.getLmd() == 0.7f; }},
        {"PlayerLmd", [&] { kv.SetFloat("PlayerLmd", 0.19f); }, [&] { return s.getLmd() == 0.7f; }},
        {"PlayerLmd", [&] { kv.SetFloat("PlayerLmd", 1.51f); }, [&] { return s.getLmd() == 0.7f; }},
        {"PlayerCurLevel", [&] { kv.SetInt("PlayerCurLevel", INT_MAX); }, [&] { return s.getCurLevel() == -1; }},
        {"PlayerCurLevel", [&] { kv.SetInt("PlayerCurLevel", 10); }, [&] { return s.getCurLevel() == -1; }},
        {"PlayerCurLevel", [&] { kv.SetInt("PlayerCurLevel", -2); }, [&] { return s.getCurLevel() == -1; }},
        {"PlayerCurLevel", [&] { kv.SetInt("PlayerCurLevel", INT_MIN); }, [&] { return s.getCurLevel() == -1; }},
        {"PropCount", [&] { kv.SetInt("PropCount", -1); }, [&] { return s.getGongDe() == 0; }},
        {"PlayerDivineFreeCount", [&] { kv.SetInt("PlayerDivineFreeCount", -3); },
         [&] { return s.getFreeDivineCount() == 0; }},
        {"PlayerSound", [&] { kv.SetInt("PlayerSound", 2); }, [&] { return s.getSound(); }},
        {"PlayerSound", [&] { kv.SetInt("PlayerSound", -1); }, [&] { return s.getSound(); }},
        {"PlayerVibrate", [&] { kv.SetInt("PlayerVibrate", 2); }, [&] { return s.getVibrate(); }},
        {"PlayerVibrate", [&] { kv.SetInt("PlayerVibrate", INT_MIN); }, [&] { return s.getVibrate(); }},
        {"PlayerAddDesktop", [&] { kv.SetInt("PlayerAddDesktop", 7); }, [&] { return !s.getDesktopState(); }},
        {"PlayerLevelXiaoYao", [&] { kv.SetString("PlayerLevelXiaoYao", "0,0,-4,0,0,0,0,0,0,0"); },
         [&] { return s.getBossCount(2) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        kv.DeleteAll();
        kv.SetInt("MaxTitle", 6);  // another key, which must not be disturbed
        c.plant();
        // The capture starts after planting, so only warnings caused by the reads are counted.
        LogCapture log;
        EXPECT_TRUE(c.readsDefault());
        EXPECT_TRUE(c.readsDefault());
        // Five rows in turn damage PlayerLmd and each must warn again, so one warning about a key
        // may not silence that key for good.
        ASSERT_EQ(log.count(eng::LogLevel::Warning), 1u) << "once, however often it is read";
        EXPECT_NE(log.lines[0].text.find(std::string("\"") + c.key + "\""), std::string::npos) << log.lines[0].text;
        EXPECT_TRUE(kv.HasKey(c.key)) << "the damaged value is kept until the game writes the key";
        EXPECT_EQ(s.getTitle(), 6);
    }
}

// The counterpart of the previous test: the ends of each range are legal and must read back
// exactly and without a warning, so the checks have to include 0.2, 1.5, floor 9 and INT_MAX.
TEST_F(PlayerStorageTest, EveryValueTheGameCanWriteReadsBackWithoutAWord) {
    LogCapture log;
    struct Case {
        std::function<void()> write;
        std::function<bool()> readsBack;
    };
    PlayerStorage& s = storage;
    const std::vector<Case> cases{
        {[&] { s.setLmd(0.2f); }, [&] { return s.getLmd() == 0.2f; }},
        {[&] { s.setLmd(1.5f); }, [&] { return s.getLmd() == 1.5f; }},
        {[&] { s.setCurLevel(9); }, [&] { return s.getCurLevel() == 9; }},
        {[&] { s.setGongDe(INT_MAX); }, [&] { return s.getGongDe() == INT_MAX; }},
        {[&] { s.setFreeDivineCount(INT_MAX); }, [&] { return s.getFreeDivineCount() == INT_MAX; }},
        {[&] { s.setSound(false); }, [&] { return !s.getSound(); }},
        {[&] { s.setVibrate(false); }, [&] { return !s.getVibrate(); }},
        {[&] { s.setDesktop(); }, [&] { return s.getDesktopState(); }},
        {[&] { s.setBossCount(9, INT_MAX); }, [&] { return s.getBossCount(9) == INT_MAX; }},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The store is emptied for each case because some setters add to the stored value or keep
        // the larger one; INT_MAX added to an earlier free count would overflow.
        store.kv().DeleteAll();
        cases[i].write();
        EXPECT_TRUE(cases[i].readsBack()) << "case " << i;
    }
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 0u);
}

TEST_F(PlayerStorageTest, AFloorWonPastTheLastOrBelowNoneIsOverwrittenByTheNextWin) {
    store.kv().SetInt("PlayerCurLevel", INT_MAX);
    LogCapture log;
    // The new floor is compared with the value as read, which is -1 for a damaged entry, and not
    // with the raw INT_MAX, which no win could ever beat.
    storage.setCurLevel(2);
    EXPECT_EQ(storage.getCurLevel(), 2);
    EXPECT_EQ(store.kv().GetInt("PlayerCurLevel", -99), 2);
}

TEST_F(PlayerStorageTest, SettingsAndCounters) {
    storage.setSound(false);
    // The switch is stored inverted: 1 means off and 0 means on.
    EXPECT_EQ(store.kv().GetInt("PlayerSound", -1), 1);
    EXPECT_FALSE(storage.getSound());
    storage.setSound(true);
    EXPECT_EQ(store.kv().GetInt("PlayerSound", -1), 0);
    EXPECT_TRUE(storage.getSound());

    // The vibration switch is stored the same way, under a key of its own.
    storage.setVibrate(false);
    EXPECT_EQ(store.kv().GetInt("PlayerVibrate", -1), 1);
    EXPECT_FALSE(storage.getVibrate());
    // Switching one setting off must leave the other alone, which is checked in both directions.
    EXPECT_TRUE(storage.getSound());
    storage.setVibrate(true);
    EXPECT_EQ(store.kv().GetInt("PlayerVibrate", -1), 0);
    EXPECT_TRUE(storage.getVibrate());
    storage.setSound(false);
    EXPECT_TRUE(storage.getVibrate()) << "sound off leaves the vibration on";
    storage.setSound(true);

    storage.setLmd(0.25f);
    EXPECT_FLOAT_EQ(storage.getLmd(), 0.25f);

    storage.setFreeDivineCount(5);
    EXPECT_EQ(storage.getFreeDivineCount(), 5);
    // The setter adds to the stored count instead of replacing it: 5 and then -1 leaves 4.
    storage.setFreeDivineCount(-1);
    EXPECT_EQ(storage.getFreeDivineCount(), 4);

    // This flag is stored directly, 1 for set, unlike the two inverted switches above.
    storage.setDesktop();
    EXPECT_TRUE(storage.getDesktopState());
    EXPECT_EQ(store.kv().GetInt("PlayerAddDesktop", 0), 1);
}

// With floor 3 as the highest won, a count for floor 2 is dropped, while floor 3 itself and the
// floors above still accept one. As with other best values, a lower count does not replace a
// higher one: floor 4 keeps 6 after 5 is set.
TEST_F(PlayerStorageTest, BossCountsPerFloor) {
    storage.setCurLevel(3);
    storage.setBossCount(2, 5);
    EXPECT_FALSE(store.kv().HasKey("PlayerLevelXiaoYao")) << "floors below the highest won are settled";
    storage.setBossCount(4, 6);
    // All ten floors are written even when only one has a count, so a number's place in the text
    // is its floor.
    EXPECT_EQ(store.kv().GetString("PlayerLevelXiaoYao"), "0,0,0,0,6,0,0,0,0,0");
    storage.setBossCount(4, 5);
    EXPECT_EQ(storage.getBossCount(4), 6);
    storage.setBossCount(3, 2);
    storage.setBossCount(9, 8);
    EXPECT_EQ(store.kv().GetString("PlayerLevelXiaoYao"), "0,0,0,2,6,0,0,0,0,8");
}

// A part that is not a whole non-negative int reads as 0 but keeps its place: in "7,x,,3.5,9" the
// 9 still belongs to floor 4. Missing parts read as 0 and parts after the tenth are ignored. A
// leading space spoils a number here, and 99999999999 is too large for an int. The next write
// stores ten clean numbers.
TEST_F(PlayerStorageTest, AMangledBossCountTextReadsAsZerosAndIsRewrittenWhole) {
    struct Case {
        const char* stored;
        std::vector<int> reads;
        const char* afterSettingFloor5To4;
    };
    const std::vector<Case> cases{
        {"1,2,3", {1, 2, 3, 0, 0, 0, 0, 0, 0, 0}, "1,2,3,0,0,4,0,0,0,0"},
        {"7,x,,3.5,9", {7, 0, 0, 0, 9, 0, 0, 0, 0, 0}, "7,0,0,0,9,4,0,0,0,0"},
        {"", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "0,0,0,0,0,4,0,0,0,0"},
        {"1,1,1,1,1,1,1,1,1,1,1,1", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, "1,1,1,1,1,4,1,1,1,1"},
        {" 3,99999999999", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "0,0,0,0,0,4,0,0,0,0"},
        {"-3,2,0,0,0,0,0,0,0,-2147483648", {0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, "0,2,0,0,0,4,0,0,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.kv().SetString("PlayerLevelXiaoYao", c.stored);
        for (int floor = 0; floor < 10; ++floor) EXPECT_EQ(storage.getBossCount(floor), c.reads[size_t(floor)]) << floor;
        storage.setBossCount(5, 4);
        EXPECT_EQ(store.kv().GetString("PlayerLevelXiaoYao"), c.afterSettingFloor5To4);
    }
}

TEST_F(PlayerStorageTest, AFloorOutsideTheTenIsIgnoredWithAWarning) {
    LogCapture log;
    storage.setBossCount(10, 3);
    storage.setBossCount(-1, 3);
    EXPECT_EQ(storage.getBossCount(10), 0);
    EXPECT_FALSE(store.kv().HasKey("PlayerLevelXiaoYao"));
    // Both refused writes and the refused read warn, which makes three.
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 3u);
}

// The first grant ends at the whole second of now plus 600. Now is 0.3 s past that second, so
// 599.7 s remain and are cut to 599. The second grant is added to the stored end, not to the
// remaining time, so no fraction is lost twice: 1199.7 s gives 1199.
TEST_F(PlayerStorageTest, TimeAddedToARunningTimerExtendsItsEnd) {
    storage.setDivineSecond(TIMERTYPE::divineAttackTime, 600);
    // The end is stored to the whole second, so 0.3 s of the first second are already gone.
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineAttackTime), 599);
    storage.setDivineSecond(TIMERTYPE::divineAttackTime, 600);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineAttackTime), 1199);
    const auto span = TimerSpan::parse(store.kv().GetString("PlayerDivineTimeAttack"));
    ASSERT_TRUE(span);
    EXPECT_EQ(span->end, std::chrono::floor<std::chrono::seconds>(kNow) + 1200s);
    // The start must survive the extension, so that the span still tells how long the whole run
    // is.
    EXPECT_EQ(span->start, std::chrono::floor<std::chrono::seconds>(kNow)) << "the run began with the first grant";
    EXPECT_EQ(store.kv().GetString("PlayerDivineTimeAttack"), eng::DateTimeText::format(kNow) + "/" +
                                                                  eng::DateTimeText::format(kNow + 1200s));

    // 0.7 s are left at this point, which is cut to 0.
    setNow(kNow + 1199s);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineAttackTime), 0) << "under a second left counts as finished";
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), 0) << "timers are separate";
}

// The planted text is a bare end an hour ago, read as -3600. Adding 600 s to that old end would
// leave the timer finished; the grant has to count from now.
TEST_F(PlayerStorageTest, TimeAddedToAFinishedTimerStartsFromNow) {
    store.kv().SetString("PlayerDivineTimeGD", eng::DateTimeText::format(kNow - 3600s));
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineGdTime), -3600);
    storage.setDivineSecond(TIMERTYPE::divineGdTime, 600);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineGdTime), 599);
}

// The remaining 0.5 s is cut towards zero, not rounded up to a second.
TEST_F(PlayerStorageTest, ATimerWithHalfASecondLeftHasFinished) {
    setNow(time_point(std::chrono::seconds(1773480413)) + 500ms);
    store.kv().SetString("PlayerDivineTime", eng::DateTimeText::format(time_point(std::chrono::seconds(1773480414))));
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineTime), 0);
}

// The four timers have values 0 to 3; a value on either side has no key, so a grant for it must
// not land on one of the real timers.
TEST_F(PlayerStorageTest, AnUnknownTimerIsNeitherReadNorWritten) {
    const auto bogus = static_cast<TIMERTYPE>(4);
    storage.setDivineSecond(bogus, 600);
    storage.setDivineSecond(static_cast<TIMERTYPE>(-1), 600);
    EXPECT_EQ(storage.getDivineSecond(bogus), 0);
    for (const char* key : {"PlayerDivineTime", "PlayerDivineTimeAttack", "PlayerDivineTimeRate", "PlayerDivineTimeGD"})
        EXPECT_FALSE(store.kv().HasKey(key)) << key;
}

// Text in another date format reads as 0 seconds with a single warning over two reads. The grant
// then treats the timer as not running, replaces the text, and doesn't warn about the old one
// again.
TEST_F(PlayerStorageTest, AnUnreadableTimerTextCountsAsNotRunningAndIsLoggedOnce) {
    LogCapture log;
    store.kv().SetString("PlayerDivineTimeRate", "2026/3/14 17:26:53");
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), 0);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), 0);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1u);

    storage.setDivineSecond(TIMERTYPE::divineRateTime, 600);
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineRateTime), 599);
    EXPECT_EQ(log.count(eng::LogLevel::Warning), 1u);
}

TEST_F(PlayerStorageTest, WhatOneLaunchWritesTheNextReads) {
    storage.setTitle(4);
    storage.setGongDe(256);
    storage.setCurLevel(1);
    storage.setBossCount(2, 3);
    storage.setSound(false);
    storage.setLmd(0.5f);
    storage.setFreeDivineCount(5);
    storage.setDivineSecond(TIMERTYPE::divineTime, 600);

    // Closing and reopening the file forces the reads below to come from what was really saved.
    store.reopen();
    setNow(kNow + 100s);  // the game was closed for a while; the timer kept running
    EXPECT_EQ(storage.getTitle(), 4);
    EXPECT_EQ(storage.getGongDe(), 256);
    EXPECT_EQ(storage.getCurLevel(), 1);
    EXPECT_EQ(storage.getBossCount(2), 3);
    EXPECT_FALSE(storage.getSound());
    EXPECT_FLOAT_EQ(storage.getLmd(), 0.5f);
    EXPECT_EQ(storage.getFreeDivineCount(), 5);
    // The stored end is an absolute time, so time passes while the game is closed: 600 s less
    // 100.3 s leaves 499.7 s, cut to 499.
    EXPECT_EQ(storage.getDivineSecond(TIMERTYPE::divineTime), 499);
}

TEST_F(PlayerStorageTest, TheVibrationSwitchOutlivesALaunchEitherWay) {
    // Going off, on and off again covers a change in each direction; the on value also has to
    // overwrite an off saved by the launch before.
    for (const bool on : {false, true, false}) {
        storage.setVibrate(on);
        store.reopen();
        EXPECT_EQ(storage.getVibrate(), on);
        EXPECT_TRUE(storage.getSound()) << "the sound switch is not the vibration's";
    }
}

// A span is two timestamps joined by a slash, and its end may equal its start but not come before
// it. A single timestamp is taken as an end, with the start set 600 s earlier. Offsets are
// honoured: 17:26:53+08:00 is the same instant as 09:26:53Z. A missing half, a third part or
// another separator makes the whole text unreadable.
TEST(TimerSpanTest, ReadsASpanOrABareEndAndNothingElse) {
    const time_point t(std::chrono::seconds(1773480413));  // 2026-03-14 09:26:53 UTC
    struct Case {
        const char* text;
        std::optional<std::pair<time_point, time_point>> read;
    };
    const std::vector<Case> cases{
        {"2026-03-14T17:26:53+08:00/2026-03-14T09:36:53Z", std::pair{t, t + 600s}},
        {"2026-03-14T09:26:53Z/2026-03-14T09:26:53Z", std::pair{t, t}},
        // As earlier builds stored it: one grant of ten minutes before the end.
        {"2026-03-14T09:36:53Z", std::pair{t, t + 600s}},
        {"2026-03-14T09:36:53Z/2026-03-14T09:26:53Z", std::nullopt},  // ends before it began
        {"2026-03-14T09:26:53Z/", std::nullopt},
        {"/2026-03-14T09:26:53Z", std::nullopt},
        {"2026-03-14T09:26:53Z/2026-03-14T09:36:53Z/2026-03-14T09:46:53Z", std::nullopt},
        {"2026-03-14T09:26:53Z 2026-03-14T09:36:53Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto span = TimerSpan::parse(c.text);
        ASSERT_EQ(span.has_value(), c.read.has_value());
        if (!span) continue;
        EXPECT_EQ(span->start, c.read->first);
        EXPECT_EQ(span->end, c.read->second);
        // Writing a span and reading it again must not move either end, including a start that was
        // worked out from a bare end.
        const auto again = TimerSpan::parse(span->format());
        ASSERT_TRUE(again) << span->format();
        EXPECT_EQ(again->start, span->start);
        EXPECT_EQ(again->end, span->end);
    }
}

// Only the seconds carry a sign, first argument minus second; minutes, hours and days are sizes
// without one. Fractions are cut towards zero, so -1999 ms is -1 s, where rounding down would give
// -2. An example of both: -49.5 hours gives -178200 s but 2970 minutes, 49 hours and 2 days.
TEST(TimeToolTest, DifferencesBetweenInstants) {
    const TimeTool& tool = TimeTool::Instance();
    const time_point t0(std::chrono::seconds(1000000));
    struct Case {
        std::chrono::milliseconds startMinusEnd;
        int seconds, minutes, hours, days;
    };
    const std::vector<Case> cases{
        {0ms, 0, 0, 0, 0},
        {1999ms, 1, 0, 0, 0},
        {-1999ms, -1, 0, 0, 0},
        {-500ms, 0, 0, 0, 0},
        {std::chrono::milliseconds(3600s + 59min), 7140, 119, 1, 0},
        {-std::chrono::milliseconds(49h + 30min), -178200, 2970, 49, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startMinusEnd.count());
        const time_point start = t0 + c.startMinusEnd;
        EXPECT_EQ(tool.GetSubSeconds(start, t0), c.seconds);
        EXPECT_EQ(tool.GetSubMinutes(start, t0), c.minutes);
        EXPECT_EQ(tool.GetSubHours(start, t0), c.hours);
        EXPECT_EQ(tool.GetSubDays(start, t0), c.days);
    }
}

// Below an hour the text is minutes and seconds, and from 3600 s on hours are put in front. Hours
// are not folded into days, so 86460 s is 24:01:00, and they may need more than two digits. A
// negative time shows as 00:00.
TEST(TimeToolTest, CountdownTexts) {
    const std::vector<std::pair<int, const char*>> cases{
        {600, "10:00"}, {59, "00:59"}, {0, "00:00"}, {3725, "01:02:05"}, {3600, "01:00:00"},
        {3599, "59:59"}, {86460, "24:01:00"}, {90061, "25:01:01"}, {-5, "00:00"},
        {359999, "99:59:59"}, {2147483647, "596523:14:07"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeTool::Instance().convertNumToTime(seconds), text) << seconds;
}

}  // namespace
