/*
 * Follows a block from its place in an emptied lane to its end: broken by bullets or die(), rolled
 * off the lane, or stopped by touching the player. Some tests run frames and let the gun and the
 * block's own movement do the work; others call the block's handlers directly to fix the number of
 * hits within one frame. Payouts are read as changes in the controller's damage and merit, as
 * loose orbs, and as objects found by name. The bonus table is checked without a scene.
 */
#include <vector>

#include "BattleFixture.h"
#include "engine/physics/Collider.h"
#include "game/battle/ExpController.h"
#include "game/foundation/ObjectPooler.h"

namespace {
BallsEntity balls(BALLSTYPE type, int level) { return EnemyManager::makeBallsEntity(level, type); }

// An orb counts as released when its object has no parent; one held under another object is left
// out.
int activeOrbs(eng::World& w) {
    int n = 0;
    for (ExpController* orb : w.FindObjectsOfType<ExpController>())
        if (!orb->gameObject()->transform().parent()) ++n;
    return n;
}
}  // namespace

class Blocks : public BattleScene {
protected:
    // The scene has to be started before quietLane(), which works through the spawner's static
    // instance.
    void SetUp() override {
        BattleScene::SetUp();
        start();
        run(0.2f);
        quietLane();
    }
    // Right in front of the gun, inside its range.
    eng::Vec3 inFront(float z = 8) const { return eng::Vec3(PlayerCol::instance->transform().position().x, 1, z); }
};

TEST_F(Blocks, ABlockShotToPiecesPaysOutItsPropAndOneOrb) {
    const float damage = gc().bulletDamage;
    const int merit = gc().mTitleExp;
    placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 2), 3, inFront());
    // No hit is made by hand here: the gun has two seconds to take the three health.
    run(2.0f);
    EXPECT_EQ(find("prop900"), nullptr);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.5f);  // the level-2 damage book
    run(3.0f);                                          // the orb hops, then homes in
    EXPECT_EQ(gc().mTitleExp, merit + gc().gdValue);
    EXPECT_EQ(activeOrbs(*world), 0);
}

TEST_F(Blocks, AMonsterBlockReleasesItsOrbsAndItsModelStays) {
    const int merit = gc().mTitleExp;
    Prop* block = placeBlock(balls(BALLSTYPE::EMEMY, 0), 1, inFront());
    // A weak pointer can be asked after the block is gone; a raw one would dangle once the model
    // is freed.
    const std::weak_ptr<eng::GameObject> info = block->propInfo->weak();
    block->die();
    step();
    EXPECT_EQ(activeOrbs(*world), 2);  // propExpList[0]
    EXPECT_TRUE(info.expired()) << "the model goes with its block";
    run(3.0f);
    EXPECT_EQ(gc().mTitleExp, merit + 2);
}

// What each level of each prop is worth, as its block names it and the player receives it,
// spelled out rather than read back from the bonus tables the spawner reads.
TEST(BlockProps, EachLevelIsWorthItsOwnBonus) {
    // The index into both lists is the level, so level 2 of BOOK_DAMAGE must be named for +0.5 and
    // add 0.5.
    struct Row {
        BALLSTYPE type;
        std::vector<const char*> names;
        std::vector<float> values;
    };
    const Row rows[] = {
        {BALLSTYPE::BOOK_RATE, {"攻速+0.01", "攻速+0.02", "攻速+0.05", "攻速+0.08", "攻速+0.1"}, {0.01f, 0.02f, 0.05f, 0.08f, 0.1f}},
        {BALLSTYPE::BOOK_DAMAGE, {"攻击力+0.2", "攻击力+0.3", "攻击力+0.5", "攻击力+1", "攻击力+3"}, {0.2f, 0.3f, 0.5f, 1, 3}},
        {BALLSTYPE::BOOK_RANGE, {"射程+0.2", "射程+0.4", "射程+0.7", "射程+1", "射程+2"}, {0.2f, 0.4f, 0.7f, 1, 2}},
        {BALLSTYPE::EMEMY, {"功德+2", "功德+3", "功德+4", "功德+6", "功德+8"}, {2, 3, 4, 6, 8}},
    };
    for (const Row& r : rows)
        for (int level = 0; level < 5; ++level) {
            const BallsEntity b = EnemyManager::makeBallsEntity(level, r.type);
            EXPECT_EQ(b.ballsName, r.names[size_t(level)]);
            EXPECT_FLOAT_EQ(b.ballsAddValue, r.values[size_t(level)]) << r.names[size_t(level)];
            EXPECT_EQ(b.ballsLevel, level) << r.names[size_t(level)];
        }
}

TEST_F(Blocks, AMonsterBlockOfEachLevelReleasesItsMeritInOrbs) {
    const int orbs[] = {2, 3, 4, 6, 8};
    for (int level = 0; level < 5; ++level) {
        Prop* block = placeBlock(balls(BALLSTYPE::EMEMY, level), 1, inFront());
        block->die();
        step();
        EXPECT_EQ(activeOrbs(*world), orbs[level]) << "a monster of level " << level;
        run(3.0f);  // the orbs reach the player and go back to the pool
        // An orb left over would be added to the next level's count, so the test stops here
        // instead of going on.
        ASSERT_EQ(activeOrbs(*world), 0);
    }
}

TEST_F(Blocks, AnyOtherBlockSendsItsModelFlyingToThePlayer) {
    Prop* block = placeBlock(balls(BALLSTYPE::BOOK_RATE, 1), 1, inFront(10));
    eng::GameObject* info = block->propInfo;
    // The block hangs under the spawner, and its model is expected to move up to the spawner's own
    // parent, where it can outlive the block.
    const eng::GameObject* battle = spawner().transform().parent();
    block->die();
    step();
    // Checked before info is used, because info is a raw pointer and is only worth reading while
    // the model is still in the scene.
    ASSERT_NE(find("propInfo"), nullptr);
    EXPECT_EQ(info->transform().parent(), battle);
    run(1.5f);  // 0.1 s per unit of distance
    EXPECT_EQ(find("propInfo"), nullptr);
}

TEST_F(Blocks, DamageIsRoundedUpPerHitAndAnOverkillBreaksOnce) {
    // A damage of 1.2 counts as 2 per hit, so the health goes 5, 3, 1, -1 and passes zero on the
    // third touch.
    gc().bulletDamage = 1.2f;
    Prop* block = placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 0), 5, inFront(30));
    eng::GameObject* bulletObj = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0);
    eng::Collider* bulletCollider = bulletObj->GetComponent<eng::Collider>();
    block->OnTriggerEnter(bulletCollider);
    EXPECT_EQ(block->health, 3);
    // Read before the breaking hit, so the level-0 bonus of 0.2 shows as the only difference.
    const float damage = gc().bulletDamage;
    block->OnTriggerEnter(bulletCollider);
    block->OnTriggerEnter(bulletCollider);  // the same frame: only the number changes
    EXPECT_EQ(block->health, -1);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.2f) << "the prop is paid out once";
}

// Each hit takes at most 2147483647, and the health stops at the lowest int instead of wrapping
// round to a positive number. From 5 the first hit gives 5 - 2147483647 = -2147483642, and the
// next would pass the limit, so it stays at -2147483648. From 2147483647 the first hit lands
// exactly on 0, which already breaks the block.
TEST_F(Blocks, DamageBeyondTheIntRangeBreaksABlockOnceAndItsHealthNeverClimbsBack) {
    // What eight titles with a huge titleAddition would give.
    gc().bulletDamage = 3e9f;
    struct Case {
        int health;
        std::vector<int> afterEachHit;  // hits in one frame
    } cases[] = {
        {5, {-2147483642, -2147483647 - 1, -2147483647 - 1}},
        {2147483647, {0, -2147483647, -2147483647 - 1}},
    };
    eng::Collider* bulletCollider = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0)->GetComponent<eng::Collider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        const float damage = gc().bulletDamage;
        Prop* block = placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 0), c.health, inFront(30));
        for (int expected : c.afterEachHit) {
            block->OnTriggerEnter(bulletCollider);
            EXPECT_EQ(block->health, expected);
        }
        EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.2f) << "the prop is paid out once";
        // Lets the broken block leave the scene; the next case places its own under the same name.
        step();
        EXPECT_EQ(find("prop900"), nullptr);
    }
}

TEST_F(Blocks, ABlockLeavingTheLanePaysNothingButStillCountsForTheBoss) {
    // Replaces the endless round set by quietLane() with a round of one block, already created, so
    // this block's leaving is what completes it.
    spawner().thisRoundPropCount = 1;
    spawner().createPropCount = 1;
    const float damage = gc().bulletDamage;
    // Out of the gun's line, just before the end of the lane.
    placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 4), 50, eng::Vec3(player().transform().position().x > 0 ? -3.5f : 3.5f, 1, -9.9f));
    run(0.2f);
    EXPECT_EQ(find("prop900"), nullptr);
    // Compared exactly, since no bonus may have touched the value.
    EXPECT_EQ(gc().bulletDamage, damage);
    EXPECT_EQ(activeOrbs(*world), 0);
    // The boss is only scheduled at this point, not yet created.
    EXPECT_TRUE(spawner().IsInvoking("createBoss"));
}

TEST_F(Blocks, ATouchKillsThePlayerAndTheRevivalBreaksTheKiller) {
    // With 500 health the block outlasts the gun's fire on its way to the player, and its own name
    // tells it apart as the killer.
    placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 1), 500, inFront(3), "prop901");
    run(1.0f);
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    EXPECT_EQ(player().enemyDieName, "prop901");
    EXPECT_TRUE(find(kDefeatPanelName) != nullptr);
    const float damage = gc().bulletDamage;
    const eng::Vec3 standing = find("prop901")->transform().position();
    run(1.0f);
    EXPECT_EQ(find("prop901")->transform().position(), standing) << "blocks stand still while the player is dead";
    // The revival breaks the block remembered in enemyDieName. It pays out like one that was shot,
    // here the level-1 bonus of 0.3, and the name is then cleared.
    player().exeRevive();
    step();
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_EQ(find("prop901"), nullptr);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.3f);
    EXPECT_TRUE(player().enemyDieName.empty());
}
