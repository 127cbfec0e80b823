#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "game/foundation/LevelEntity.h"

namespace eng {
class Animator;
class Collider;
class GameObject;
}  // namespace eng

// The boss that closes each round: it grows out of the ground during a ten-second entrance,
// then walks down the lane taking a hit from every bullet. At zero health it dies: the next
// round starts, a gourd flies past, the body dissolves and the camera returns to the player.
class Enemy : public eng::Behaviour {
public:
    int health = 30;
    // The boss moves moveSpeed * 0.1 units per second along z once it fights.
    float moveSpeed = -10;
    LevelEntity levelEntity;
    eng::GameObject* enemyModel = nullptr;
    // "enemy" + bossModel: the part of the model that is coloured and dissolved.
    std::string modelName;
    eng::Animator* anim = nullptr;
    eng::Prefab dieEffect;
    bool ifDead = false;

    // Called by the spawner right after creating the boss.
    void setEnemyInfo(const LevelEntity& levelEntity, int shealth);
    void beginFighting();
    void die();
    void exeDieEffect();
    void destoryObj();

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(eng::Collider* other) override;

private:
    void hit();
    void changeHealth(int value);
    eng::GameObject* modelPart() const;
};
