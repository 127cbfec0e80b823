#include "game/battle_ui/PanelWin.h"

#include "engine/core/World.h"
#include "game/battle/EnemyManager.h"
#include "game/battle/GameController.h"
#include "game/battle_ui/ResultFigures.h"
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
    if (AndroidSdk* sdk = AndroidSdk::Instance) sdk->sendMsg(AndroidSdk::args_show_result);
}

void PanelWin::btnBackToMenu() { AAManager::Instance().LoadScene("main"); }
