#include "BattleFixture.h"
#include "engine/physics/Collider.h"
#include "game/battle/ExpController.h"
#include "game/foundation/ObjectPooler.h"

namespace {
BallsEntity balls(BALLSTYPE type, int level) { return EnemyManager::makeBallsEntity(level, type); }

int activeOrbs(eng::World& w) {
    int n = 0;
    for (ExpController* orb : w.FindObjectsOfType<ExpController>())
        if (!orb->gameObject()->transform().parent()) ++n;
    return n;
}
}  // namespace

class Blocks : public BattleScene {
protected:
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
    const std::weak_ptr<eng::GameObject> info = block->propInfo->weak();
    block->die();
    step();
    EXPECT_EQ(activeOrbs(*world), 2);  // propExpList[0]
    EXPECT_TRUE(info.expired()) << "the model goes with its block";
    run(3.0f);
    EXPECT_EQ(gc().mTitleExp, merit + 2);
}

TEST_F(Blocks, AnyOtherBlockSendsItsModelFlyingToThePlayer) {
    Prop* block = placeBlock(balls(BALLSTYPE::BOOK_RATE, 1), 1, inFront(10));
    eng::GameObject* info = block->propInfo;
    const eng::GameObject* battle = spawner().transform().parent();
    block->die();
    step();
    ASSERT_NE(find("propInfo"), nullptr);
    EXPECT_EQ(info->transform().parent(), battle);
    run(1.5f);  // 0.1 s per unit of distance
    EXPECT_EQ(find("propInfo"), nullptr);
}

TEST_F(Blocks, DamageIsRoundedUpPerHitAndAnOverkillBreaksOnce) {
    gc().bulletDamage = 1.2f;
    Prop* block = placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 0), 5, inFront(30));
    eng::GameObject* bulletObj = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0);
    eng::Collider* bulletCollider = bulletObj->GetComponent<eng::Collider>();
    block->OnTriggerEnter(bulletCollider);
    EXPECT_EQ(block->health, 3);
    const float damage = gc().bulletDamage;
    block->OnTriggerEnter(bulletCollider);
    block->OnTriggerEnter(bulletCollider);  // the same frame: only the number changes
    EXPECT_EQ(block->health, -1);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.2f) << "the prop is paid out once";
}

TEST_F(Blocks, ABlockLeavingTheLanePaysNothingButStillCountsForTheBoss) {
    spawner().thisRoundPropCount = 1;
    spawner().createPropCount = 1;
    const float damage = gc().bulletDamage;
    // Out of the gun's line, just before the end of the lane.
    placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 4), 50, eng::Vec3(player().transform().position().x > 0 ? -3.5f : 3.5f, 1, -9.9f));
    run(0.2f);
    EXPECT_EQ(find("prop900"), nullptr);
    EXPECT_EQ(gc().bulletDamage, damage);
    EXPECT_EQ(activeOrbs(*world), 0);
    EXPECT_TRUE(spawner().IsInvoking("createBoss"));
}

TEST_F(Blocks, ATouchKillsThePlayerAndTheRevivalBreaksTheKiller) {
    placeBlock(balls(BALLSTYPE::BOOK_DAMAGE, 1), 500, inFront(3), "prop901");
    run(1.0f);
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    EXPECT_EQ(player().enemyDieName, "prop901");
    EXPECT_TRUE(find(kDefeatPanelName) != nullptr);
    const float damage = gc().bulletDamage;
    const eng::Vec3 standing = find("prop901")->transform().position();
    run(1.0f);
    EXPECT_EQ(find("prop901")->transform().position(), standing) << "blocks stand still while the player is dead";
    player().exeRevive();
    step();
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_EQ(find("prop901"), nullptr);
    EXPECT_FLOAT_EQ(gc().bulletDamage, damage + 0.3f);
    EXPECT_TRUE(player().enemyDieName.empty());
}
