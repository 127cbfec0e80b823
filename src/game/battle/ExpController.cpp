/*
 * Flies a pooled orb in two stages that share one flag: setPos places it, starts a one-second hop
 * to a random point nearby and schedules beginToTarget, which sets ifMoveToTarget. From then on
 * Update chases the player until the orb pays out and is pushed back to the pool. OnDisable clears
 * the flag, so a reused orb finishes its new hop before it homes in.
 */
#include "game/battle/ExpController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/battle/GameController.h"
#include "game/battle/PlayerCol.h"
#include "game/battle_ui/UIGame.h"
#include "game/foundation/ObjectPooler.h"

void ExpController::Awake() {
    registerMethod("beginToTarget", [this] { beginToTarget(); });
}

void ExpController::setPos(eng::Vec3 pos) {
    transform().setPosition(pos);
    initialPosition = pos;
    const float a = eng::Random::Range(-1.0f, 1.0f);
    const float b = eng::Random::Range(1.0f, 2.0f);
    const float c = eng::Random::Range(-1.0f, 1.0f);
    jumpPosition = pos + eng::Vec3(a, b, c);
    eng::DOJump(transform(), jumpPosition, 1, 1, 1);
    Invoke("beginToTarget", 1);
}

void ExpController::beginToTarget() { ifMoveToTarget = true; }

void ExpController::Update() {
    if (!ifMoveToTarget || !PlayerCol::instance) return;
    targetPosition = PlayerCol::instance->transform().position();
    const eng::Vec3 here = transform().position();
    const eng::Vec3 toTarget = targetPosition - here;
    const float distance = glm::length(toTarget);
    const float step = speed * world().time().deltaTime;
    // Landing exactly on the target once the step covers the distance prevents both an overshoot
    // and a division by zero. At speed 15 a 0.02 s frame gives a step of 0.3.
    transform().setPosition(distance <= step ? targetPosition : here + toTarget * (step / distance));
    if (glm::distance(transform().position(), targetPosition) < 0.2f) {
        if (UIGame* hud = UIGame::instance()) hud->addTitleExp(GameController::instance()->gdValue);
        if (ObjectPooler* pool = ObjectPooler::Instance) pool->PushObj(gameObject());
    }
}

void ExpController::OnDisable() {
    initialPosition = targetPosition = jumpPosition = eng::Vec3(0, 0, 0);
    ifMoveToTarget = false;
}
