#include <map>

#include "BattleFixture.h"
#include "engine/ui/Image.h"
#include "game/battle/Enemy.h"
#include "game/content/MonsterModels.h"
#include "game/foundation/PassData.h"

namespace {
BallsEntity balls(BALLSTYPE type, int level) { return EnemyManager::makeBallsEntity(level, type); }

int bossesUnder(EnemyManager& spawner) {
    int n = 0;
    for (eng::GameObject* child : spawner.transform().children())
        if (child->name() == "Boss" && !child->isDestroyed()) ++n;
    return n;
}
}  // namespace

class Spawner : public BattleScene {
protected:
    // The round's blocks are all created and two are still on the lane.
    void lastTwoBlocks() {
        start();
        run(0.2f);
        quietLane();
        spawner().thisRoundPropCount = spawner().createPropCount = 6;
        a = placeBlock(balls(BALLSTYPE::BOOK_RANGE, 0), 50, eng::Vec3(-3, 1, 30), "prop5");
        b = placeBlock(balls(BALLSTYPE::BOOK_RANGE, 0), 50, eng::Vec3(3, 1, 30), "prop6");
        step();
    }
    Prop* a = nullptr;
    Prop* b = nullptr;
};

// Floor five's last boss, the nine-headed serpent (model 15), rides no block: the floor holds
// its body from its start, so that the boss does not wait for it when it comes, and lets it go
// with the battle.
TEST_F(Spawner, HoldsItsLastBossesBodyWhileTheBattleLasts) {
    world->CreateGameObject(PassData::objectName)->AddComponent<PassData>()->SelectLevel = 4;
    start();
    ASSERT_EQ(spawner().selectLevel, 4);
    const std::weak_ptr<const RigModel> serpent = MonsterModels::rig(15);
    EXPECT_FALSE(serpent.expired()) << "held from the floor's start";
    const std::weak_ptr<const RigModel> other = MonsterModels::rig(16);
    EXPECT_TRUE(other.expired()) << "floor six's boss is not this floor's";
    world.reset();
    EXPECT_TRUE(serpent.expired()) << "let go with the battle";
}

TEST_F(Spawner, TheBossComesOnceWhenTheLastTwoBlocksGoInOneFrame) {
    lastTwoBlocks();
    const float wave = gc().wave;
    a->destoryObj();
    b->destoryObj();
    EXPECT_TRUE(spawner().IsInvoking("createBoss"));
    run(1.9f);
    EXPECT_EQ(bossesUnder(spawner()), 0) << "two seconds after the last block";
    run(0.2f);
    EXPECT_EQ(bossesUnder(spawner()), 1);
    EXPECT_EQ(gc().wave, wave + 1);
    EXPECT_EQ(gc().gameState, GAMESTATE::BOSS);
    EXPECT_EQ(gc().bossState, BOSSSTATE::ROAR);
    EXPECT_EQ(spawner().propIndex, 0) << "block names start again at prop1";
}

TEST_F(Spawner, ABlockShotAndLeavingInTheSameFrameMakesOneBoss) {
    lastTwoBlocks();
    b->destoryObj();
    const float wave = gc().wave;
    a->destoryObj();
    a->destoryObj();  // its lane exit and its breaking, one frame
    run(2.5f);
    EXPECT_EQ(bossesUnder(spawner()), 1);
    EXPECT_EQ(gc().wave, wave + 1);
}

TEST_F(Spawner, TheBossWaitsForBlocksLeftWhenTheRoundIsNotFullyCreated) {
    lastTwoBlocks();
    spawner().createPropCount = 5;
    a->destoryObj();
    b->destoryObj();
    run(3);
    EXPECT_EQ(bossesUnder(spawner()), 0);
}

TEST_F(Spawner, NoBlockIsCreatedWhileTheRunIsPausedOrThePlayerIsDead) {
    start();
    run(0.2f);
    for (GAMESTATE held : {GAMESTATE::PAUSE, GAMESTATE::DEAD, GAMESTATE::BOSS}) {
        const int before = spawner().propIndex;
        gc().gameState = held;
        run(spawner().intervalTime * 2);
        EXPECT_EQ(spawner().propIndex, before) << int(held);
        gc().gameState = GAMESTATE::BEGIN;
        step(2);
        EXPECT_EQ(spawner().propIndex, before + 1) << "the next block comes as soon as the run resumes";
    }
}

TEST_F(Spawner, TheFirstRoundBlockComesBeforeTheOpeningFormation) {
    start();
    ASSERT_EQ(spawner().transform().childCount(), 1);
    EXPECT_EQ(spawner().transform().GetChild(0)->name(), "prop1");
    EXPECT_EQ(spawner().transform().GetChild(0)->transform().localPosition().z, 45);
    run(0.15f);
    EXPECT_EQ(spawner().transform().childCount(), 9);  // plus five in the arrowhead and three behind
}

// Six blocks in a hundred carry a weapon; the rest a speed book, a damage book, a range book or
// a monster, 20, 40, 20 and 20 in a hundred of them.
TEST_F(Spawner, BlocksCarryWeaponsBooksAndMonstersInTheirShares) {
    start();
    run(0.2f);
    quietLane();
    constexpr int kBlocks = 2000;
    int weapons = 0;
    std::map<BALLSTYPE, int> others;
    for (int i = 0; i < kBlocks; ++i) {
        spawner().createProp(eng::Vec3(0, 1, 45), 1, 1);
        eng::Transform& lane = spawner().transform();
        eng::GameObject* block = lane.GetChild(lane.childCount() - 1);
        const BALLSTYPE type = block->GetComponent<Prop>()->ballsEntity.ballsType;
        if (type >= BALLSTYPE::WEAPON_XIANGMO && type <= BALLSTYPE::WEAPON_YITIAN)
            ++weapons;
        else
            ++others[type];
        eng::Destroy(block);
        if (i % 50 == 49) step();
    }
    EXPECT_NEAR(weapons / double(kBlocks), 0.06, 0.015);
    const double rest = kBlocks - weapons;
    ASSERT_EQ(others.size(), 4u) << "speed, damage and range books and monsters";
    EXPECT_NEAR(others[BALLSTYPE::BOOK_RATE] / rest, 0.2, 0.03);
    EXPECT_NEAR(others[BALLSTYPE::BOOK_DAMAGE] / rest, 0.4, 0.03);
    EXPECT_NEAR(others[BALLSTYPE::BOOK_RANGE] / rest, 0.2, 0.03);
    EXPECT_NEAR(others[BALLSTYPE::EMEMY] / rest, 0.2, 0.03);
}

// The opening formation is an arrowhead pointing at the hero, its tip 20 ahead of the spawner,
// then three blocks behind it 30, 35 and 40 ahead.
TEST_F(Spawner, TheOpeningArrowheadStandsWhereItShould) {
    start();
    for (int frame = 0; frame < 60 && spawner().transform().childCount() < 9; ++frame) step();
    ASSERT_EQ(spawner().transform().childCount(), 9);
    // Read in the frame they were made, before their first step down the lane.
    const eng::Vec3 arrowhead[] = {{0, 1, 20}, {2.5f, 1, 22.5f}, {-2.5f, 1, 22.5f}, {5, 1, 25}, {-5, 1, 25}};
    for (int i = 0; i < 5; ++i) {
        const eng::GameObject* block = spawner().transform().GetChild(1 + i);
        EXPECT_EQ(block->transform().localPosition(), arrowhead[i]) << block->name();
    }
    for (int i = 0; i < 3; ++i) {
        const eng::GameObject* block = spawner().transform().GetChild(6 + i);
        EXPECT_FLOAT_EQ(block->transform().localPosition().z, 30 + 5 * i) << block->name();
        EXPECT_FLOAT_EQ(block->transform().localPosition().y, 1) << block->name();
    }
}

TEST_F(Spawner, TheLargestOpeningHealthATableMayHoldStaysTheLargestInt) {
    start();
    quietLane();
    // As a levelFirstNum of 2147483647 arrives: the float rounds it up to 2^31.
    gc().baseHealth = float(2147483647);
    spawner().initProp();
    int opening = 0;
    for (eng::GameObject* child : spawner().transform().children())
        if (child->GetComponent<Prop>()->health == 2147483647) ++opening;
    EXPECT_EQ(opening, 5);
}

TEST_F(Spawner, BlockPropsFollowTheirType) {
    struct Case {
        BALLSTYPE type;
        int level;
        const char* name;
        float value;
        int model, shownLevel;
    } cases[] = {
        {BALLSTYPE::BOOK_RATE, 2, "攻速+0.05", 0.05f, 2, 2},
        {BALLSTYPE::BOOK_DAMAGE, 4, "攻击力+3", 3, 4, 4},
        {BALLSTYPE::BOOK_RANGE, 1, "射程+0.4", 0.4f, 1, 1},
        {BALLSTYPE::WEAPON_DAOXUAN, 0, "道玄剑", 0, 7, 2},
        {BALLSTYPE::EMEMY, 3, "功德+6", 6, 0, 3},
    };
    for (const Case& c : cases) {
        const BallsEntity b = EnemyManager::makeBallsEntity(c.level, c.type);
        EXPECT_EQ(b.ballsName, c.name);
        EXPECT_FLOAT_EQ(b.ballsAddValue, c.value);
        EXPECT_EQ(b.ballsModel, c.model);
        EXPECT_EQ(b.ballsLevel, c.shownLevel);
    }
}

TEST_F(Spawner, NoBossComesWhileThePlayerIsDeadOrAPanelIsOpen) {
    for (GAMESTATE held : {GAMESTATE::DEAD, GAMESTATE::PAUSE}) {
        lastTwoBlocks();
        a->destoryObj();
        b->destoryObj();
        gc().gameState = held;
        run(5);
        EXPECT_EQ(bossesUnder(spawner()), 0) << int(held);
        EXPECT_EQ(gc().gameState, held) << "the boss must not take the state from its owner";
        gc().gameState = GAMESTATE::BEGIN;
        step(2);
        EXPECT_EQ(bossesUnder(spawner()), 1) << "the boss comes as soon as the run resumes";
        EXPECT_EQ(gc().gameState, GAMESTATE::BOSS);
        TearDown();
        SetUp();
    }
}

TEST_F(Spawner, TheBossWarningWaitsWhileThePlayerIsDeadOrAPanelIsOpen) {
    for (GAMESTATE held : {GAMESTATE::DEAD, GAMESTATE::PAUSE}) {
        start();
        run(0.2f);
        quietLane();
        // Every block of the round is made: the routine goes straight to its 8 s wait.
        spawner().createPropCount = 1000;
        spawner().createThisRoundProp();
        run(7);
        gc().gameState = held;
        run(3);
        EXPECT_FALSE(hud().tipBossBg->gameObject()->activeSelf()) << int(held);
        EXPECT_EQ(find("showBossEffect"), nullptr) << int(held);
        gc().gameState = GAMESTATE::BEGIN;
        step(2);
        EXPECT_TRUE(hud().tipBossBg->gameObject()->activeSelf()) << int(held);
        EXPECT_NE(find("showBossEffect"), nullptr) << int(held);
        TearDown();
        SetUp();
    }
}
