/*
 * Runs the load steps in one coroutine, one a frame, while a second one swaps the tips. Awake
 * looks the widgets up and has to come before Start, whose coroutines write to them. The path
 * through load() ends at the finished text and leaves the start button hidden; downloadFail and
 * finishDownload are what reveal it, and they also set the flag btnStartGameClick reads before it
 * changes the scene.
 */
#include "game/menu/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/AAManager.h"
#include "game/menu/PlatformSwitch.h"
#include "game/platform/MiniGameSDK.h"

const std::array<const char*, 7> LoadingScene::tipsList = {
    "尽可能打爆每一个道具...",
    "打不动道具了？试试开始多获得几个道具..",
    "收集到足够的功德,你的称号就会升级",
    "道具的等级按颜色由低到高顺序为:白绿蓝紫橙",
    "每打爆一个道具,你的实力都会得到提升",
    "被妖魔降服了？不要气馁,再来一次",
    "获得新的武器,会对你的实力有很大的提升",
};

namespace {

// A null root, a missing child and a missing component all give null, so a lookup can be chained
// on the result of another and checked once at its use.
template <class T>
T* componentAt(eng::GameObject* root, const char* path) {
    eng::GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

void LoadingScene::Awake() {
    PlatformSwitch::Instance().init();
    bgProgress = gameObject()->Find("bgProgress");
    barProgress = componentAt<eng::Image>(bgProgress, "barProgress");
    updateText = componentAt<eng::Text>(bgProgress, "txtProgress");
    if (barProgress) barProgress->setFillAmount(0);
    if (updateText) updateText->setText("正在加载游戏");
    btnStartGame = gameObject()->Find("btnStartGame");
    if (btnStartGame) {
        btnStartGame->SetActive(false);
        if (auto* button = btnStartGame->GetComponent<eng::Button>())
            button->onClick.AddListener([this] { btnStartGameClick(); });
    }
    txtTips = componentAt<eng::Text>(bgProgress, "txtTips");
    // The gap is only logged: the uses of these widgets are guarded, so the screen runs on with
    // whatever it has.
    if (!bgProgress || !barProgress || !updateText || !btnStartGame || !txtTips)
        eng::Debug::LogError("LoadingScene: the screen lacks bgProgress, its barProgress, txtProgress or txtTips, "
                             "or btnStartGame");
}

void LoadingScene::Start() {
    MiniGameSDK::Instance().init();
    StartCoroutine(updateTips());
    // Nothing to load, nothing to show: an empty bar would only pretend.
    if (loadSteps.empty()) {
        if (barProgress) barProgress->gameObject()->SetActive(false);
        if (eng::GameObject* track = bgProgress ? bgProgress->Find("track") : nullptr) track->SetActive(false);
        // loaded() is already true here, since 0 >= 0 holds for an empty list.
        return;
    }
    StartCoroutine(load());
}

eng::Routine LoadingScene::load() {
    // The first frame draws the screen as it stands; the work begins after it.
    co_await eng::NextFrame{};
    while (loadedSteps_ < loadSteps.size()) {
        loadSteps[loadedSteps_]();
        // Counted after the step returns, so loaded() stays false while the last one runs. With
        // four steps the bar goes 0.25, 0.5, 0.75, 1.
        ++loadedSteps_;
        if (barProgress) barProgress->setFillAmount(float(loadedSteps_) / float(loadSteps.size()));
        // Gives the bar a frame to show its new length before the next step takes up the thread.
        co_await eng::NextFrame{};
    }
    if (updateText) updateText->setText(kLoadedText);
}

eng::Routine LoadingScene::updateTips() {
    while (true) {
        // The wait comes first, so the tip the scene was built with stands for the first two
        // seconds.
        co_await eng::WaitSeconds{tipSeconds};
        // Each pick ignores the one before, so the same tip may come twice in a row.
        const int pick = eng::Random::Range(0, int(tipsList.size()));
        if (txtTips) txtTips->setText(std::string("提示:") + tipsList[size_t(pick)]);
    }
}

void LoadingScene::ShowLoadingInfo(const std::string& strMessage, float percent) {
    if (updateText) updateText->setText(strMessage);
    if (barProgress) barProgress->setFillAmount(percent);
}

void LoadingScene::downloadFail() {
    ShowLoadingInfo("加载游戏失败!", 0);
    ifCheckUpdateSuccess = false;
    setStartCaption("重试");
}

void LoadingScene::finishDownload() {
    ifCheckUpdateSuccess = true;
    setStartCaption("开始游戏");
}

void LoadingScene::setStartCaption(const std::string& caption) {
    if (!btnStartGame) return;
    btnStartGame->SetActive(true);
    if (auto* text = btnStartGame->GetComponentInChildren<eng::Text>(true)) text->setText(caption);
}

void LoadingScene::btnStartGameClick() {
    if (ifCheckUpdateSuccess) EnterGame();
}

void LoadingScene::EnterGame() { AAManager::Instance().LoadScene("main"); }
