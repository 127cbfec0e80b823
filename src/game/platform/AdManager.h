#pragma once
#include <any>
#include <functional>

#include "game/foundation/Singleton.h"
#include "game/platform/SdkTypes.h"

// Rewarded videos through the SDK facade, for screens that want one outside the host's adverts.
class AdManager : public Singleton<AdManager> {
public:
    using RewardAction = std::function<void(REWARDRESULT)>;

    // A result and whom to give it to, passed untyped to the answer callback.
    struct RewardCallBackSt {
        REWARDRESULT resu = REWARDRESULT::FAIL;
        RewardAction callback;
    };

    AdManager() = default;

    // The answer callback of the last rewarded video.
    std::function<void(const std::any&)> answerCallback;

    // Asks for a rewarded video; action hears how it ended (on the desktop at once, SUCCESS).
    void ShowRewardedVideo(RewardAction action);
    // Takes a RewardCallBackSt; a result outside SUCCESS, FAIL and CLOSE is dropped.
    void RewardCallback(const std::any& obj);
    void ShowInterstitialAd() {}
};
