#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "game/foundation/BallsEntity.h"
#include "game/foundation/LevelEntity.h"

struct RigModel;

// The course of a battle on one floor: the opening formation, then rounds of single blocks
// sent down the lane, each round closed by a boss that arrives once its last block is gone.
// Blocks and the boss are children of this object; positions are relative to it, the lane
// running along z towards the player at negative z.
class EnemyManager : public eng::Behaviour {
public:
    // The spawner of the current battle scene, set when it wakes.
    static EnemyManager* instance;

    float intervalTime = 10;
    int createPropCount = 0;
    int thisRoundPropCount = 0;
    int propIndex = 0;
    bool ifLastBoss = false;
    std::vector<LevelEntity> levelDataList;
    int levelBossCount = 0;
    int selectLevel = 0;
    // Where a boss appears, along the lane. Close enough that, walking at one unit a second
    // once its fight begins, the front of its body comes within the starting bullet range of
    // 12 about four seconds into the fight: from further out the first part of every fight
    // would be a walk out of reach, with nothing for the player to do.
    static constexpr float kBossZ = 17;

    // --- scene settings ---
    eng::Prefab sProp;
    std::vector<eng::Color> propColorList;           // label colour per level 0..4
    std::vector<eng::Prefab> propEffectList;         // glow per level 0..4
    std::vector<eng::Prefab> propModelList;          // 0..4 books by level, 5..9 weapons
    eng::Prefab sEnemy;
    eng::Prefab showBossEffect;
    std::vector<eng::Prefab> enemyModelList;         // monsters and bosses: blocks use the first 15
    // The bodies of this floor's bosses that no block carries, built at its start and let go
    // with the battle, so that such a boss does not wait for its mesh when it arrives.
    std::vector<std::shared_ptr<const RigModel>> bossRigs;
    std::vector<eng::Prefab> enemyEffectList;        // boss aura per bossLevel 0..5
    std::shared_ptr<eng::Material> deadMaterial;
    eng::Prefab HuluObject;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Starts a round, unless the floor's last boss has been created.
    void createThisRoundProp();
    // Called whenever a block is removed: schedules the boss once the round is over.
    void ifShowBoss();
    void createBoss();
    // One block at a position relative to the spawner; setHealth 0 computes the health.
    // hpPower is unused.
    void createProp(eng::Vec3 position, float hpPower, int setHealth);
    void initProp();

    // The prop a new block carries: level a, type drawn as the spawner draws it.
    static BallsEntity makeBallsEntity(int level, BALLSTYPE type);
    // Children of the spawner not yet removed (the boss and the blocks).
    int liveChildCount() const;

private:
    eng::Routine createEnemyByTime();
    float randomLaneX() const;
};
