/*
 * Runs the defeat panel through two stages that share countNum. Enabling the panel resets the
 * count and starts the countdown coroutine, which ends in showGameOver; declining the offer stops
 * the coroutine and goes there at once. A revive click only sends a message to the SDK and leaves
 * the countdown running, and the panel closes when the reviveSuccess event arrives.
 */
#include "game/battle_ui/UIGameOver.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/PlayerCol.h"
#include "game/battle_ui/BattleReplay.h"
#include "game/battle_ui/ResultFigures.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/menu/AAManager.h"
#include "game/platform/AndroidSdk.h"
#include "game/platform/MiniGameSDK.h"

namespace {
constexpr const char* kReviveSuccess = "reviveSuccess";
constexpr const char* kMenuScene = "main";
}  // namespace

void UIGameOver::OnEnable() {
    EventCenter::Instance().AddEventListener(kReviveSuccess, EventListener(this, &UIGameOver::reviveSuccess));
    // countDown takes one off before it shows the number, so a start at 6 makes 5 the first figure
    // on screen. It must be set before the coroutine starts.
    countNum = 6;
    eng::GameObject* countObj = panelRevive ? panelRevive->Find("txtCountDown") : nullptr;
    txtCountDown = countObj ? countObj->GetComponent<eng::Text>() : nullptr;
    if (panelRevive) panelRevive->SetActive(true);
    if (panelGameOver) panelGameOver->SetActive(false);
    StartCoroutine(countDown());
}

void UIGameOver::OnDisable() {
    EventCenter::Instance().RemoveEventListener(kReviveSuccess, EventListener(this, &UIGameOver::reviveSuccess));
}

eng::Routine UIGameOver::countDown() {
    while (true) {
        --countNum;
        if (txtCountDown) txtCountDown->setText(std::to_string(countNum));
        if (countNum == 0) {
            if (panelRevive) panelRevive->SetActive(false);
            showGameOver();
            co_return;
        }
        co_await eng::WaitSeconds{1};
    }
}

void UIGameOver::showGameOver() {
    // Filled while the results are still hidden, so the figures are in place when they appear.
    ResultFigures::fill(panelGameOver);
    if (panelGameOver) panelGameOver->SetActive(true);
    if (AndroidSdk* sdk = AndroidSdk::Instance) sdk->sendMsg(AndroidSdk::args_show_result);
    // The results offer no video sharing.
    if (eng::GameObject* share = panelGameOver ? panelGameOver->Find("btnShareVideo") : nullptr) share->SetActive(false);
}

void UIGameOver::btnReviveClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    if (AndroidSdk* sdk = AndroidSdk::Instance) sdk->sendMsg(AndroidSdk::args_ad_revive);
}

void UIGameOver::reviveSuccess(const EventInfo&) {
    if (PlayerCol* player = PlayerCol::instance) player->exeRevive();
    gameObject()->SetActive(false);
}

void UIGameOver::btnBackToMenu() { AAManager::Instance().LoadScene(kMenuScene); }

void UIGameOver::btnShareVideoClick() { MiniGameSDK::Instance().shareVideo(); }

void UIGameOver::btnGiveUpClick() {
    // At 0 the results are already open, and a second pass would send args_show_result again.
    if (countNum <= 0) return;
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    // The listener stays: an advert already under way still revives, as after the countdown.
    StopAllCoroutines();
    // Marks the offer as over for the check above. A coroutine still running would take this 0 to
    // -1 and, since it tests for exactly 0, never end.
    countNum = 0;
    if (txtCountDown) txtCountDown->setText("0");
    if (panelRevive) panelRevive->SetActive(false);
    showGameOver();
}

void UIGameOver::btnTryAgainClick() {
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    const EnemyManager* spawner = EnemyManager::instance;
    BattleReplay::loadFloor(spawner ? spawner->selectLevel : 0);
}
