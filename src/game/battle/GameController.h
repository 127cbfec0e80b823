#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "game/foundation/BallsEntity.h"
#include "game/foundation/GameConst.h"

// The battle's shared state: the run state and boss phase every moving part checks, the
// player's combat statistics, the floor's difficulty and wave counters, the run's merit, and
// the predicted statistics from which block and boss health are computed. No per-frame work;
// the other battle classes read and write the fields directly.
class GameController : public eng::Behaviour {
public:
    // The scene's controller, looked up by type on first use; nullptr when the scene has none.
    static GameController* instance();

    // --- tuning values the scene may set (bulletRange 12..20, firingRate 0.15..0.5) ---
    float bulletRange = 12;
    float bulletSpeed = 0.2f;
    float firingRate = 0.5f;
    float bulletDamage = 1;
    float difficulty = 0.8f;
    float wave = 1;
    // Player model per title level 0..7.
    std::vector<eng::Prefab> playerList;
    int mTitleExp = 0;
    int gdValue = 1;
    int ejectorCount = 1;
    GAMESTATE gameState = GAMESTATE::BEGIN;
    BOSSSTATE bossState = BOSSSTATE::NONE;
    int enemyId = 0;
    float baseHealth = 20;
    int rankTitleExp = 0;

    // --- the player's strength if every spawned prop were collected; never weakens ---
    float predictEjectorCount = 1;
    float predictDamage = 1;
    float predictRate = 0.5f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Applies the props carried in from the menu (the "PassData" object), if any.
    void setDefaultProp();
    // Applies the running divination blessings.
    void setDivineValue();
    // Health of a new block carrying ballsEntity; advances the prediction by its prop first.
    int getPropNum(const BallsEntity& ballsEntity);
    // Health of the boss with the 1-based number enemyLevel on the floor.
    int getEnemyNum(int enemyLevel) const;

    // The two halves of getPropNum, apart so that the formula can be checked for a given draw.
    void advancePrediction(const BallsEntity& ballsEntity);
    // r is the random factor in [0.7, 1].
    int propHealth(int ballsLevel, float r) const;
    // Predicted damage per second.
    float predictStrength() const;

private:
    static GameController* _instance;
};
