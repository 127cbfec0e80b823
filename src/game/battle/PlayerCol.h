#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/foundation/BallsEntity.h"

namespace eng {
class Animator;
class GameObject;
}  // namespace eng

// The player's character: steered left and right by dragging, carrying up to three guns,
// turning every collected prop into a change of the combat statistics, swapping its model at
// each title step, dying on a touch and carrying out a revive. It never moves forward.
class PlayerCol : public eng::Behaviour {
public:
    // The player of the current battle scene, set when it wakes.
    static PlayerCol* instance;

    // Pick-up effect per prop level 0..4; entry 4 also marks a model swap above title 0.
    std::vector<eng::Prefab> playerEffects;
    float horizontal_speed = 0.7f;
    float min_x = -4;
    float max_x = 4;
    eng::Vec2 presspos{0, 0};
    eng::Vec2 actualpos{0, 0};
    // The first gun, the child "ejector"; later guns are copies of ejectorTemplate, the
    // template the first gun was built from.
    eng::GameObject* ejector = nullptr;
    eng::Prefab ejectorTemplate;
    std::vector<eng::GameObject*> ejectorList;
    int maxEjector = 3;
    float playerAnimSpeed = 1.3f;
    eng::Animator* playerAnim = nullptr;
    std::string enemyDieName;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void AddPlayerProp(const BallsEntity& ballsEntity);
    void updatePlayerAttribute(const BallsEntity& ballsEntity, bool ifShowTips);
    void addBullet(const BallsEntity& ballsEntity);
    void changePlayerModel(int level);
    void changeAnimState();
    void die(const std::string& sEnemyDieName);
    void exeRevive();

private:
    void steer();
    eng::GameObject* spawnEffect(const eng::Prefab& effect);
};
