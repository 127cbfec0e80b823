#include "game/battle/Ejector.h"

#include "engine/core/GameObject.h"
#include "game/battle/GameController.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/ObjectPooler.h"

void Ejector::Start() { StartCoroutine(fire()); }

eng::Routine Ejector::fire() {
    GameController* gc = GameController::instance();
    while (true) {
        co_await eng::WaitUntil{[gc] { return gc->gameState == GAMESTATE::BEGIN; }};
        if (eng::GameObject* shot = ObjectPooler::Instance ? ObjectPooler::Instance->GetObj(gbm) : nullptr)
            shot->transform().setPosition(transform().position());
        AudioManager::PlayAudioEffectA(GameConst::AU_SHOOT1);
        co_await eng::WaitSeconds{gc->firingRate};
    }
}
