/*
 * Declares the requests the game can make of a platform as pure virtual calls. Outcomes come back
 * through the two callback types or by asking getShareVideoState; the other calls report nothing.
 * MiniGameSDK implements it as the facade and BaseSDK as the root of the platforms behind it, so a
 * new operation needs a body in both.
 */
#pragma once
#include <functional>
#include <string>

#include "game/platform/SdkTypes.h"

// What the game asks of a mini-game platform.
class ISDK {
public:
    using RewardCallback = std::function<void(REWARDRESULT)>;
    using ShortCutCallback = std::function<void(SHORTCUTRESULT)>;

    virtual ~ISDK() = default;

    virtual void init() = 0;
    // Plays a rewarded video; the callback hears how it ended.
    virtual void rewardVideoAd(RewardCallback callback) = 0;
    virtual void insertAd() = 0;
    virtual void createSingleGridAd(GRIDPOSITION gridPosition) = 0;
    virtual void showSingleGridAd(GRIDPOSITION gridPosition) = 0;
    virtual void hideSingleGridAd() = 0;
    virtual void createVerticalIdGridAd(GRIDPOSITION gridPosition) = 0;
    virtual void showVerticalIdGridAd(GRIDPOSITION gridPosition) = 0;
    virtual void hideVerticalIdGridAd() = 0;
    virtual void createHorizontalGridAd(GRIDHTOP gridhtop, int leftPz) = 0;
    virtual void showHorizontalGridAd(GRIDHTOP gridhtop, int leftPz) = 0;
    virtual void hideHorizontalGridAd() = 0;
    virtual void createBannerAd(int shiftingTop) = 0;
    virtual void showBannerAd(int shiftingTop) = 0;
    virtual void hideBannerAd() = 0;
    virtual void createNativeBannerAd() = 0;
    virtual void showNativeBannerAd() = 0;
    virtual void hideNativeBannerAd() = 0;
    virtual void vibrateShort() = 0;
    virtual void vibrateLong() = 0;
    virtual void share() = 0;
    virtual void reportEvent() = 0;
    virtual void shareVideoStart() = 0;
    virtual void shareVideoStop() = 0;
    virtual void shareVideo() = 0;
    // Has to be polled: shareVideoStart and shareVideoStop give no sign of whether recording began
    // or ended.
    virtual SHAREVIDEOSTATE getShareVideoState() = 0;
    // tmpDic may be nullptr: an event without values.
    virtual void ReportAnalytics(const std::string& mark, const AnalyticsValues* tmpDic) = 0;
    // The callback may never be called: BaseSDK drops it, and MiniGameSDK on the desktop stays
    // silent when the outcome is Unavailable.
    virtual void createShortCut(ShortCutCallback callback) = 0;
};
