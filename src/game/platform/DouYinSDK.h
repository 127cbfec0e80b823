#pragma once
#include <any>
#include <map>
#include <string>

#include "game/platform/BaseSDK.h"

// The Douyin mini-game platform. No platform library is bound, so its requests have no effect,
// its callbacks are never called and the recording never starts.
class DouYinSDK : public BaseSDK {
public:
    // Never assigned: no advert is ever played.
    RewardCallback rewardCallBack;
    SHAREVIDEOSTATE shareVideoState = SHAREVIDEOSTATE::NONE;

    void init() override {}
    void insertAd() override {}
    void rewardVideoAd(RewardCallback) override {}
    void createNativeBannerAd() override {}
    void showNativeBannerAd() override {}
    void hideNativeBannerAd() override {}
    void createBannerAd(int) override {}
    void showBannerAd(int) override {}
    void hideBannerAd() override {}
    void createSingleGridAd(GRIDPOSITION) override {}
    void showSingleGridAd(GRIDPOSITION) override {}
    void hideSingleGridAd() override {}
    void createVerticalIdGridAd(GRIDPOSITION) override {}
    void showVerticalIdGridAd(GRIDPOSITION) override {}
    void hideVerticalIdGridAd() override {}
    void createHorizontalGridAd(GRIDHTOP, int) override {}
    void showHorizontalGridAd(GRIDHTOP, int) override {}
    void hideHorizontalGridAd() override {}
    void reportEvent() override {}
    void vibrateLong() override {}
    void vibrateShort() override {}
    void share() override {}
    void shareVideoStart() override {}
    void shareVideoStop() override {}
    void shareVideo() override {}
    SHAREVIDEOSTATE getShareVideoState() override { return shareVideoState; }
    void ReportAnalytics(const std::string&, const AnalyticsValues*) override {}
    void createShortCut(ShortCutCallback) override {}

private:
    // The platform's recording and sharing notifications, for when a library is bound.
    void OnRecordStartCallback() {}
    void OnRecordErrorCallback(int /*errCode*/, const std::string& /*errMsg*/) {}
    void OnRecordCompleteCallback(const std::string& /*videoPath*/) {}
    void OnShareVideoCancelledCallback() {}
    void OnShareVideoFailedCallback(const std::string& /*errMsg*/) {}
    void OnShareVideoSuccessCallback(const std::map<std::string, std::any>& /*result*/) {}
};
