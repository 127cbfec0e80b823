/*
 * Asks the SDK for a rewarded video, packs its result with the caller's action into a std::any,
 * and hands it to RewardCallback, which unpacks the two and runs the action.
 */
#include "game/platform/AdManager.h"

#include "game/platform/MiniGameSDK.h"

void AdManager::ShowRewardedVideo(RewardAction action) {
    MiniGameSDK::Instance().rewardVideoAd([this, action = std::move(action)](REWARDRESULT r) {
        answerCallback = [this](const std::any& obj) { RewardCallback(obj); };
        answerCallback(std::any(RewardCallBackSt{r, action}));
    });
}

void AdManager::RewardCallback(const std::any& obj) {
    // The pointer form of any_cast gives null for another type instead of throwing, so such an
    // object is ignored.
    const auto* st = std::any_cast<RewardCallBackSt>(&obj);
    if (!st || !st->callback) return;
    switch (st->resu) {
        case REWARDRESULT::SUCCESS:
        case REWARDRESULT::FAIL:
        case REWARDRESULT::CLOSE:
            st->callback(st->resu);
            break;
        default:
            break;
    }
}
