/*
 * Gives each ISDK operation an empty body, so a platform class derived from it overrides only what
 * it supports. Because nothing is left pure, the class can also be used as it is: MiniGameSDK
 * holds one and sends requests there until init has built a platform. An operation added to ISDK
 * needs a body here too, or that member no longer compiles.
 */
#pragma once
#include "game/platform/ISDK.h"

// Base of the platform implementations: every operation does nothing and no callback is ever
// called; the recording state reads NONE.
class BaseSDK : public ISDK {
public:
    void init() override {}
    void insertAd() override {}
    // The callback is dropped unanswered, so a caller must not wait for a REWARDRESULT before
    // going on.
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
    SHAREVIDEOSTATE getShareVideoState() override { return SHAREVIDEOSTATE::NONE; }
    void ReportAnalytics(const std::string&, const AnalyticsValues*) override {}
    void createShortCut(ShortCutCallback) override {}
};
