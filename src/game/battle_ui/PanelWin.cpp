/*
 * Enabling the panel stores the won floor and its boss count, fills in the result figures, decides
 * whether a next floor can be offered and then notifies the host. The stored title must be up to
 * date before the panel is enabled, since the title picture is chosen from it; UIGame::showWin
 * sees to that.
 */
#include "game/battle_ui/PanelWin.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle_ui/BattleReplay.h"
#include "game/battle_ui/ResultFigures.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/GameConst.h"
#include "game/foundation/PlayerStorage.h"
#include "game/menu/AAManager.h"
#include "game/platform/AndroidSdk.h"

void PanelWin::OnEnable() { showResult(); }

void PanelWin::showResult() {
    const EnemyManager* spawner = EnemyManager::instance;
    const GameController* gc = GameController::instance();
    if (spawner && gc) {
        PlayerStorage& storage = PlayerStorage::Instance();
        storage.setCurLevel(spawner->selectLevel);
        storage.setBossCount(spawner->selectLevel, gc->enemyId);
    }
    ResultFigures::fill(gameObject());
    // A negative floor number means there is no next one; a missing spawner counts the same.
    const bool more = spawner && BattleReplay::nextFloor(spawner->selectLevel) >= 0;
    if (eng::GameObject* next = gameObject()->Find("btnNextFloor")) {
        next->SetActive(more);
        // After the last floor the way back stands alone, in the middle.
        if (!more)
            if (eng::GameObject* back = gameObject()->Find("btnBackToMenu")) {
                eng::Vec3 at = back->transform().localPosition();
                back->transform().setLocalPosition(eng::Vec3(0, at.y, at.z));
            }
    }
    if (AndroidSdk* sdk = AndroidSdk::Instance) sdk->sendMsg(AndroidSdk::args_show_result);
}

void PanelWin::btnBackToMenu() { AAManager::Instance().LoadScene("main"); }

// The next floor is worked out again at the press, so without one the press does nothing and makes
// no sound.
void PanelWin::btnNextFloorClick() {
    const EnemyManager* spawner = EnemyManager::instance;
    const int next = spawner ? BattleReplay::nextFloor(spawner->selectLevel) : -1;
    if (next < 0) return;
    AudioManager::PlayAudioEffectA(GameConst::AU_BUTTON);
    BattleReplay::loadFloor(next);
}
