#pragma once
#include <memory>
#include <string>

#include "game/foundation/Singleton.h"
#include "game/platform/BaseSDK.h"
#include "game/platform/ISDK.h"

// The one entry point for what the game asks of a mini-game platform: it owns the platform
// implementation and forwards each request to it. On the desktop (the development build, where
// no platform exists) it answers part of the requests itself so that the game can be played:
// rewarded videos and the desktop shortcut succeed at once, advert shows and hides are logged,
// analytics events are printed. The check is made at every call.
class MiniGameSDK : public Singleton<MiniGameSDK>, public ISDK {
public:
    MiniGameSDK() = default;

    // Whether this is the desktop development build; set for every build but Android's, and
    // switched by tests.
    static bool desktopEditor;

    // The buzzes of the mini-game platforms' vibrateShort and vibrateLong, in milliseconds: what
    // the device's own motor is asked for where the facade has no platform to hand them to.
    static constexpr int vibrateShortMs = 15;
    static constexpr int vibrateLongMs = 400;

    // Empty until init.
    std::unique_ptr<BaseSDK> miniSDK;

    // Builds a fresh platform implementation (replacing any earlier one) and initialises it.
    void init() override;
    void rewardVideoAd(RewardCallback callback) override;
    void insertAd() override;
    void createSingleGridAd(GRIDPOSITION gridPosition) override;
    void showSingleGridAd(GRIDPOSITION gridPosition) override;
    void hideSingleGridAd() override;
    void createVerticalIdGridAd(GRIDPOSITION gridPosition) override;
    void showVerticalIdGridAd(GRIDPOSITION gridPosition) override;
    void hideVerticalIdGridAd() override;
    void createHorizontalGridAd(GRIDHTOP gridhtop, int leftPz) override;
    void showHorizontalGridAd(GRIDHTOP gridhtop, int leftPz) override;
    void hideHorizontalGridAd() override;
    void createBannerAd(int shiftingTop) override;
    void showBannerAd(int shiftingTop) override;
    void hideBannerAd() override;
    void createNativeBannerAd() override;
    void showNativeBannerAd() override;
    void hideNativeBannerAd() override;
    // On the desktop and in the page the device's own motor buzzes (eng::Vibration); the request
    // still goes to the platform.
    void vibrateShort() override;
    void vibrateLong() override;
    void share() override;
    void reportEvent() override;
    void shareVideoStart() override;
    void shareVideoStop() override;
    void shareVideo() override;
    SHAREVIDEOSTATE getShareVideoState() override;
    void ReportAnalytics(const std::string& mark, const AnalyticsValues* tmpDic = nullptr) override;
    void createShortCut(ShortCutCallback callback) override;

private:
    // The platform, or a do-nothing stand-in while init has not run (a battle started straight
    // from the command line never passes the loading screen that calls it).
    BaseSDK& platform();
    BaseSDK idle_;
};
