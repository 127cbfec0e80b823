/*
 * Routes the game's platform requests by desktopEditor. On the desktop, rewarded videos, analytics
 * and shortcuts are answered here and most advert shows and hides are only logged, without
 * reaching the platform; otherwise they go on to platform(). The create calls, sharing, recording
 * and vibration are forwarded in both modes. Until init has run, idle_ receives whatever is
 * forwarded.
 */
#include "game/platform/MiniGameSDK.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/HomeScreen.h"
#include "engine/platform/Vibration.h"
#include "game/platform/DouYinSDK.h"
#include "game/platform/HostPageOverlay.h"

#ifdef __ANDROID__
// Only the starting value: RuntimePlatform::set overwrites it at run time.
bool MiniGameSDK::desktopEditor = false;
#else
bool MiniGameSDK::desktopEditor = true;
#endif

// Looked up anew for each request, so a platform built by init takes over at once. Don't keep the
// reference across init, which destroys the earlier object.
BaseSDK& MiniGameSDK::platform() { return miniSDK ? *miniSDK : idle_; }

void MiniGameSDK::init() {
    miniSDK = std::make_unique<DouYinSDK>();
    miniSDK->init();
}

void MiniGameSDK::rewardVideoAd(RewardCallback callback) {
    if (desktopEditor) {
        // Runs before this function returns, so the caller must be ready for the reward when it
        // asks. An empty callback is skipped, as calling an empty std::function throws.
        if (callback) callback(REWARDRESULT::SUCCESS);
        return;
    }
    // From here the answer is the platform's affair; idle_ and DouYinSDK both discard the
    // callback, so no result arrives from them.
    platform().rewardVideoAd(std::move(callback));
}

void MiniGameSDK::insertAd() {
    if (desktopEditor) return eng::Debug::Log("insertAd");
    platform().insertAd();
}

// Forwarded on the desktop too, unlike the show and hide that belong to it.
void MiniGameSDK::createSingleGridAd(GRIDPOSITION p) { platform().createSingleGridAd(p); }

void MiniGameSDK::showSingleGridAd(GRIDPOSITION p) {
    if (desktopEditor) return eng::Debug::Log("showSingleGridAd");
    platform().showSingleGridAd(p);
}

void MiniGameSDK::hideSingleGridAd() {
    if (desktopEditor) return eng::Debug::Log("hideSingleGridAd");
    platform().hideSingleGridAd();
}

void MiniGameSDK::createVerticalIdGridAd(GRIDPOSITION p) { platform().createVerticalIdGridAd(p); }

void MiniGameSDK::showVerticalIdGridAd(GRIDPOSITION p) {
    // The vertical grid logs as "showGridAd" and "hideGridAd", without the "VerticalId" of the
    // method names.
    if (desktopEditor) return eng::Debug::Log("showGridAd");
    platform().showVerticalIdGridAd(p);
}

void MiniGameSDK::hideVerticalIdGridAd() {
    if (desktopEditor) return eng::Debug::Log("hideGridAd");
    platform().hideVerticalIdGridAd();
}

void MiniGameSDK::createHorizontalGridAd(GRIDHTOP top, int leftPz) { platform().createHorizontalGridAd(top, leftPz); }

void MiniGameSDK::showHorizontalGridAd(GRIDHTOP top, int leftPz) {
    if (desktopEditor) return eng::Debug::Log("showHorizontalGridAd");
    platform().showHorizontalGridAd(top, leftPz);
}

void MiniGameSDK::hideHorizontalGridAd() {
    if (desktopEditor) return eng::Debug::Log("hideHorizontalGridAd");
    platform().hideHorizontalGridAd();
}

void MiniGameSDK::createBannerAd(int shiftingTop) { platform().createBannerAd(shiftingTop); }

void MiniGameSDK::showBannerAd(int shiftingTop) {
    if (desktopEditor) return eng::Debug::Log("showBannerAd");
    platform().showBannerAd(shiftingTop);
}

void MiniGameSDK::hideBannerAd() {
    if (desktopEditor) return eng::Debug::Log("hideBannerAd");
    platform().hideBannerAd();
}

// The native banner has no desktop branch, so its shows and hides leave no log line there.
void MiniGameSDK::createNativeBannerAd() { platform().createNativeBannerAd(); }
void MiniGameSDK::showNativeBannerAd() { platform().showNativeBannerAd(); }
void MiniGameSDK::hideNativeBannerAd() { platform().hideNativeBannerAd(); }
// In the phone app the platform's calls are all there is: the Android host takes no message
// for a buzz yet. One for it would be sent here, beside the forward, on !desktopEditor.
void MiniGameSDK::vibrateShort() {
    // No early return: on the desktop the motor is asked for 15 ms and the platform still gets the
    // request.
    if (desktopEditor) eng::Vibration::vibrate(vibrateShortMs);
    platform().vibrateShort();
}
void MiniGameSDK::vibrateLong() {
    if (desktopEditor) eng::Vibration::vibrate(vibrateLongMs);
    platform().vibrateLong();
}
// Without a current world there is nowhere to build the page, so only the forward remains.
void MiniGameSDK::share() {
    // The desktop has no share sheet: a stand-in shows what the phone would open.
    if (desktopEditor && eng::World::hasCurrent()) HostPageOverlay::openFor(eng::World::current(), "share");
    platform().share();
}
void MiniGameSDK::reportEvent() { platform().reportEvent(); }
void MiniGameSDK::shareVideoStart() { platform().shareVideoStart(); }
void MiniGameSDK::shareVideoStop() { platform().shareVideoStop(); }
void MiniGameSDK::shareVideo() { platform().shareVideo(); }
SHAREVIDEOSTATE MiniGameSDK::getShareVideoState() { return platform().getShareVideoState(); }

void MiniGameSDK::ReportAnalytics(const std::string& mark, const AnalyticsValues* tmpDic) {
    if (!desktopEditor) return platform().ReportAnalytics(mark, tmpDic);
    eng::Debug::Log("-----------上报事件:" + mark + "--------------");
    // A nullptr is an event without values: just the mark and the closing rule are logged.
    if (tmpDic)
        for (const auto& [key, value] : *tmpDic)
            eng::Debug::Log("Key = " + key + ", Value = " + std::to_string(value));
    eng::Debug::Log("-------------------------------------------------");
}

void MiniGameSDK::createShortCut(ShortCutCallback callback) {
    if (desktopEditor) {
        // The page's browser may offer to install it; where it cannot, the page shows how to add
        // it by hand and nothing is answered, since nobody can tell whether the player did.
        eng::HomeScreen::addShortcut([callback = std::move(callback)](eng::HomeScreen::Outcome outcome) {
            // Silence is a possible outcome, so callers must not wait on the answer. Of the
            // outcomes that get past this line, Added becomes SUCCESS and anything else FAIL.
            if (!callback || outcome == eng::HomeScreen::Outcome::Unavailable) return;
            callback(outcome == eng::HomeScreen::Outcome::Added ? SHORTCUTRESULT::SUCCESS : SHORTCUTRESULT::FAIL);
        });
        return;
    }
    platform().createShortCut(std::move(callback));
}
