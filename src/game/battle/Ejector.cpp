/*
 * Runs one endless coroutine for a gun: wait for the run, place a bullet, play the shot, sleep.
 */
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
        // Without a pooler or a bullet nothing is placed, yet the sound and the wait still follow.
        if (eng::GameObject* shot = ObjectPooler::Instance ? ObjectPooler::Instance->GetObj(gbm) : nullptr)
            shot->transform().setPosition(transform().position());
        // A gun firing a stronger bullet than the first kind sounds heavier.
        AudioManager::PlayAudioEffectA(gbm == GAMEOBJ::bullet0 ? GameConst::AU_SHOOT1 : GameConst::AU_SHOOT0);
        // Read again after each shot, so a changed rate counts from the next wait.
        co_await eng::WaitSeconds{gc->firingRate};
    }
}
