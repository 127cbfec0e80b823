/*
 * Moves the battle camera in answer to four events, which Start subscribes to and OnDestroy gives
 * up. Except for the shake, a handler moves the look-at target, tilts this object and calls
 * frame() for offset and lens, over the same two seconds so that the parts arrive together. A
 * boss's life runs through them in order: lookAtBoss, beginBossFighting, fllowPlayer.
 */
#include "game/battle/CameraManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/ImpulseSource.h"
#include "engine/tween/Tweens.h"
#include "game/battle/GameController.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/GameConst.h"

void CameraManager::Start() {
    EventCenter& events = EventCenter::Instance();
    events.AddEventListener(GameConst::eventCameraShakeScreen, EventListener(this, &CameraManager::shakeScreen));
    events.AddEventListener(GameConst::eventCameraLookAtBoss, EventListener(this, &CameraManager::lookAtBoss));
    events.AddEventListener(GameConst::eventCameraBeginBossFighting,
                            EventListener(this, &CameraManager::beginBossFighting));
    events.AddEventListener(GameConst::eventCameraFllowPlayer, EventListener(this, &CameraManager::fllowPlayer));
    registered_ = true;
    // While BOSS lasts, the guns and the spawner's routine stay idle, because they wait for BEGIN.
    GameController::instance()->gameState = GAMESTATE::BOSS;
}

void CameraManager::OnDestroy() {
    // An object destroyed before its Start has no listeners to take back.
    if (!registered_) return;
    EventCenter& events = EventCenter::Instance();
    events.RemoveEventListener(GameConst::eventCameraShakeScreen, EventListener(this, &CameraManager::shakeScreen));
    events.RemoveEventListener(GameConst::eventCameraLookAtBoss, EventListener(this, &CameraManager::lookAtBoss));
    events.RemoveEventListener(GameConst::eventCameraBeginBossFighting,
                               EventListener(this, &CameraManager::beginBossFighting));
    events.RemoveEventListener(GameConst::eventCameraFllowPlayer, EventListener(this, &CameraManager::fllowPlayer));
    registered_ = false;
}

void CameraManager::shakeScreen(const EventInfo&) {
    if (auto* source = gameObject()->GetComponent<eng::ImpulseSource>()) source->GenerateImpulse();
}

void CameraManager::lookAtBoss(const EventInfo&) {
    if (!cameraLookatOjb || !player) return;
    // Taken off the player, the target no longer follows the steering while the camera shows the
    // boss.
    cameraLookatOjb->transform().SetParent(player->transform().parent(), true);
    eng::DOMove(cameraLookatOjb->transform(), eng::Vec3(0, -6, 10), 2);
    eng::DOLocalRotate(transform(), eng::Vec3(-30, 0, 0), 2);
    frame(bossArrivalFraming);
}

// Needs no reparenting of its own: lookAtBoss has already detached the target from the player.
void CameraManager::beginBossFighting(const EventInfo&) {
    if (!cameraLookatOjb) return;
    eng::DOMove(cameraLookatOjb->transform(), eng::Vec3(0, 6, -8), 2);
    eng::DOLocalRotate(transform(), eng::Vec3(20, 0, 0), 2);
    frame(bossFightFraming);
}

void CameraManager::fllowPlayer(const EventInfo&) {
    if (!cameraLookatOjb || !player) return;
    cameraLookatOjb->transform().SetParent(player, true);
    // The boss phase ends and the game HUD returns only when the camera is back. Both singletons
    // are looked up at that moment, as the scene may have changed during the two seconds.
    eng::DOMove(cameraLookatOjb->transform(), eng::Vec3(player->transform().position().x, 0, 0), 2).OnComplete([] {
        if (GameController* gc = GameController::instance()) gc->bossState = BOSSSTATE::NONE;
        if (UIGame* hud = UIGame::instance()) hud->showGameUI();
    });
    eng::DOLocalRotate(transform(), eng::Vec3(40, 0, 0), 2);
    frame(followFraming);
}

// Both tweens start from the current value, so a pose can follow any framing; a missing rig or
// lens is skipped.
void CameraManager::frame(const CameraFraming& framing) {
    if (auto* rig = gameObject()->GetComponent<eng::CameraRig>())
        eng::DOVec3(gameObject(), [rig] { return rig->offset; }, [rig](eng::Vec3 v) { rig->offset = v; },
                    framing.offset, 2);
    if (auto* camera = gameObject()->GetComponent<eng::Camera>())
        eng::DOFloat(gameObject(), [camera] { return camera->fieldOfView; },
                     [camera](float v) { camera->fieldOfView = v; }, framing.fieldOfView, 2);
}
