/*
 * Moves a bullet forward every frame while the battle runs and hands it back to the pool once it
 * passes its range or touches a block or the boss. A contact also fetches a hit effect from the
 * same pool and places it at the point of impact.
 */
#include "game/battle/bullet.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/battle/GameController.h"
#include "game/foundation/ObjectPooler.h"

void bullet::OnEnable() {
    // Each hand-out from the pool picks up the range and speed of that moment.
    if (GameController* gc = GameController::instance()) {
        bulletRange = gc->bulletRange;
        bulletSpeed = gc->bulletSpeed;
    }
}

void bullet::Update() {
    const GAMESTATE state = GameController::instance()->gameState;
    // In any other state the bullet hangs where it is, neither moving nor expiring.
    if (state != GAMESTATE::BEGIN && state != GAMESTATE::BOSS) return;
    eng::Transform& t = transform();
    t.setPosition(t.position() + t.forward() * (bulletSpeed * world().time().deltaTime));
    if (t.position().z > bulletRange) destoryObject();
}

void bullet::OnTriggerEnter(eng::Collider* other) {
    const std::string& name = other->gameObject()->name();
    // Taken before the bullet is pushed back, so the impact point does not depend on what the pool
    // does with it.
    const eng::Vec3 here = transform().position();
    if (name.find("prop") != std::string::npos) {
        destoryObject();
        hit(other->ClosestPointOnBounds(here));
    }
    if (name.find("Boss") != std::string::npos) {
        destoryObject();
        hit(other->ClosestPointOnBounds(here));
    }
}

void bullet::destoryObject() {
    if (ObjectPooler* pool = ObjectPooler::Instance) pool->PushObj(gameObject());
}

void bullet::hit(eng::Vec3 pos) {
    if (eng::GameObject* effect = ObjectPooler::Instance ? ObjectPooler::Instance->GetObj(hitEffect) : nullptr)
        effect->transform().setPosition(pos);
}
