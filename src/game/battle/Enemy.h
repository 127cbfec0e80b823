#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/foundation/LevelEntity.h"

namespace eng {
class Animator;
class Collider;
class GameObject;
class Material;
class MeshRenderer;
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
    static constexpr float kFlashSeconds = 0.08f;
    static constexpr eng::Color kFlashEmission{0.6f, 0.55f, 0.5f, 1};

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
    // A hit lights the model up for a moment, as a hit block flashes.
    void flash();
    void endFlash();

    unsigned hitsTaken_ = 0;  // picks the hit sound
    struct Lit {
        std::shared_ptr<eng::Material> material;
        eng::Color emission;  // its own, given back when the flash ends
    };
    std::vector<Lit> flashed_;
    std::vector<eng::MeshRenderer*> flashRenderers_;  // kept: a flash starts at every hit
    float flashLeft_ = 0;
};
