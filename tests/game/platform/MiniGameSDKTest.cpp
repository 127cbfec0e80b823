/*
 * Checks how MiniGameSDK chooses between answering a request itself and passing it to the platform
 * object in its miniSDK member, and how AdManager hands a reward result on to the caller's action.
 * The Facade fixture puts a recording spy in that member, so a test can compare the calls that got
 * through, in order, with what the callbacks and the log saw. The choice hangs on the static flag
 * desktopEditor. The flag and the SDK singleton both outlive a test, so tests set the flag before
 * the calls that depend on it and the fixture restores both afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"
#include "engine/platform/Vibration.h"
#include "game/platform/AdManager.h"
#include "game/platform/DouYinSDK.h"
#include "game/platform/MiniGameSDK.h"

using host_test::LogLines;

namespace {

// Counts what reaches the platform implementation.
class PlatformSpy : public BaseSDK {
public:
    // Drops the callback unanswered, so an answer seen by a test can only have come from
    // MiniGameSDK itself.
    void rewardVideoAd(RewardCallback) override { calls.push_back("rewardVideoAd"); }
    void createBannerAd(int) override { calls.push_back("createBannerAd"); }
    void share() override { calls.push_back("share"); }
    void vibrateShort() override { calls.push_back("vibrateShort"); }
    void vibrateLong() override { calls.push_back("vibrateLong"); }
    void shareVideo() override { calls.push_back("shareVideo"); }
    void showVerticalIdGridAd(GRIDPOSITION) override { calls.push_back("showVerticalIdGridAd"); }
    void createShortCut(ShortCutCallback) override { calls.push_back("createShortCut"); }
    // RECORD differs from the NONE that is reported without a platform, which shows that the
    // answer came from the spy.
    SHAREVIDEOSTATE getShareVideoState() override {
        calls.push_back("getShareVideoState");
        return SHAREVIDEOSTATE::RECORD;
    }
    std::vector<std::string> calls;
};

class Facade : public ::testing::Test {
protected:
    void SetUp() override {
        auto spy = std::make_unique<PlatformSpy>();
        // Taken before the move, which leaves spy empty. The SDK owns the object from then on, so
        // platform must not be used once miniSDK is reset or replaced.
        platform = spy.get();
        sdk().miniSDK = std::move(spy);
    }
    void TearDown() override {
        sdk().miniSDK.reset();
        MiniGameSDK::desktopEditor = true;
    }
    static MiniGameSDK& sdk() { return MiniGameSDK::Instance(); }
    PlatformSpy* platform = nullptr;
};

TEST_F(Facade, OnTheDesktopAdvertsAndShortcutsSucceedAtOnceWithoutThePlatform) {
    MiniGameSDK::desktopEditor = true;
    std::vector<REWARDRESULT> rewards;
    std::vector<SHORTCUTRESULT> shortcuts;
    sdk().rewardVideoAd([&](REWARDRESULT r) { rewards.push_back(r); });
    sdk().createShortCut([&](SHORTCUTRESULT r) { shortcuts.push_back(r); });
    // Checked with no frame run in between: each callback has been answered exactly once by the
    // time its call returns.
    EXPECT_EQ(rewards, std::vector<REWARDRESULT>{REWARDRESULT::SUCCESS});
    EXPECT_EQ(shortcuts, std::vector<SHORTCUTRESULT>{SHORTCUTRESULT::SUCCESS});

    // Creating adverts, sharing and the recording still go to the platform.
    sdk().createBannerAd(10);
    sdk().share();
    sdk().shareVideo();
    EXPECT_EQ(sdk().getShareVideoState(), SHAREVIDEOSTATE::RECORD);
    // The exact list also proves that rewardVideoAd and createShortCut stayed away from the
    // platform; they were called first and would head it.
    EXPECT_EQ(platform->calls,
              (std::vector<std::string>{"createBannerAd", "share", "shareVideo", "getShareVideoState"}));
}

TEST_F(Facade, OnTheDesktopShowsAndHidesAreLoggedUnderTheirOwnWords) {
    MiniGameSDK::desktopEditor = true;
    LogLines log;
    sdk().showVerticalIdGridAd(GRIDPOSITION::LEFT);
    sdk().hideVerticalIdGridAd();
    sdk().showBannerAd(0);
    sdk().insertAd();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"showGridAd", "hideGridAd", "showBannerAd", "insertAd"}));
    EXPECT_TRUE(platform->calls.empty());
}

TEST_F(Facade, AnalyticsPrintFramesTheValuesInTheirOrder) {
    MiniGameSDK::desktopEditor = true;
    {
        LogLines log;
        sdk().ReportAnalytics("start");
        // Without values only the heading and the closing rule are printed. The rule is 49 dashes
        // for "start" and "win" alike, whatever the length of the name.
        EXPECT_EQ(log.lines, (std::vector<std::string>{"-----------上报事件:start--------------",
                                                        std::string(49, '-')}));
    }
    LogLines log;
    // Deliberately not alphabetical: a container that sorted its keys would print boss before
    // level and fail the check.
    const AnalyticsValues values{{"level", 3}, {"boss", -2}};
    sdk().ReportAnalytics("win", &values);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"-----------上报事件:win--------------", "Key = level, Value = 3",
                                                    "Key = boss, Value = -2", std::string(49, '-')}));
}

TEST_F(Facade, OnAPhoneEverythingGoesToThePlatform) {
    MiniGameSDK::desktopEditor = false;
    bool called = false;
    sdk().rewardVideoAd([&](REWARDRESULT) { called = true; });
    sdk().createShortCut([&](SHORTCUTRESULT) { called = true; });
    sdk().showVerticalIdGridAd(GRIDPOSITION::BOTH);
    EXPECT_FALSE(called) << "the platform never answers";
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"rewardVideoAd", "createShortCut", "showVerticalIdGridAd"}));

    // The real platform reports no recording whatever was asked, and init replaces the spy.
    sdk().init();
    sdk().shareVideoStart();
    EXPECT_EQ(sdk().getShareVideoState(), SHAREVIDEOSTATE::NONE);
    EXPECT_NE(dynamic_cast<DouYinSDK*>(sdk().miniSDK.get()), nullptr);
}

TEST_F(Facade, BuzzesReachThePlatformAndOutsideThePhoneAppTheDevicesMotorToo) {
    for (const bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop or page" : "phone app");
        MiniGameSDK::desktopEditor = desktop;
        // Both passes share one spy and one static list of motor requests, so each is emptied
        // before the buzzes are counted.
        platform->calls.clear();
        eng::Vibration::clearRequested();
        LogLines log;
        sdk().vibrateShort();
        sdk().vibrateLong();
        EXPECT_EQ(platform->calls, (std::vector<std::string>{"vibrateShort", "vibrateLong"}));
        // The mini-game platforms' buzzes: a 15 ms tap and 400 ms.
        EXPECT_EQ(eng::Vibration::requested(), desktop ? (std::vector<int>{15, 400}) : std::vector<int>{});
        // The streamed message is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(log.lines.empty()) << "a buzz prints nothing: " << log.lines.front();
    }
    eng::Vibration::clearRequested();
}

TEST_F(Facade, BeforeInitRequestsDoNothing) {
    MiniGameSDK::desktopEditor = false;
    // With the flag false there is no desktop answer to fall back on, so these calls meet the null
    // miniSDK directly.
    sdk().miniSDK.reset();
    sdk().shareVideo();
    sdk().share();
    EXPECT_EQ(sdk().getShareVideoState(), SHAREVIDEOSTATE::NONE);
}

TEST(AdManagerTest, DesktopRewardReachesTheActionAndUnknownResultsAreDropped) {
    MiniGameSDK::desktopEditor = true;
    std::vector<REWARDRESULT> got;
    AdManager::Instance().ShowRewardedVideo([&](REWARDRESULT r) { got.push_back(r); });
    EXPECT_EQ(got, std::vector<REWARDRESULT>{REWARDRESULT::SUCCESS}) << "answered before the call returns";
    ASSERT_TRUE(AdManager::Instance().answerCallback);

    // Neither result 7 nor an std::any holding an int may reach the action or let an exception
    // out. CLOSE follows to show that valid results still pass, which leaves SUCCESS, CLOSE.
    AdManager::Instance().RewardCallback(
        std::any(AdManager::RewardCallBackSt{REWARDRESULT(7), [&](REWARDRESULT r) { got.push_back(r); }}));
    AdManager::Instance().RewardCallback(std::any(42));
    AdManager::Instance().RewardCallback(
        std::any(AdManager::RewardCallBackSt{REWARDRESULT::CLOSE, [&](REWARDRESULT r) { got.push_back(r); }}));
    EXPECT_EQ(got, (std::vector<REWARDRESULT>{REWARDRESULT::SUCCESS, REWARDRESULT::CLOSE}));
}

}  // namespace
