// The battle's buzzes, as the SDK facade's platform receives them: a long one when a block or
// the boss kills the hero, a short one when a boss is beaten, and none while the settings'
// vibration switch is off.
#include <memory>
#include <vector>

#include "BattleFixture.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Vibration.h"
#include "game/battle/Enemy.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/PlayerStorage.h"
#include "game/platform/MiniGameSDK.h"

namespace {

class BuzzSpy : public BaseSDK {
public:
    void vibrateShort() override { ++shortBuzzes; }
    void vibrateLong() override { ++longBuzzes; }
    int shortBuzzes = 0;
    int longBuzzes = 0;
};

class Buzzes : public BattleScene {
protected:
    void SetUp() override {
        BattleScene::SetUp();
        auto spy = std::make_unique<BuzzSpy>();
        platform = spy.get();
        MiniGameSDK::Instance().miniSDK = std::move(spy);
        eng::Vibration::clearRequested();
        start();
        run(0.2f);
        quietLane();
    }
    void TearDown() override {
        MiniGameSDK::Instance().miniSDK.reset();
        eng::Vibration::clearRequested();
        BattleScene::TearDown();
    }

    Enemy& boss() { return *spawner().transform().Find("Boss")->GetComponent<Enemy>(); }
    // The boss of the first round, through its entrance and fighting.
    void bringFightingBoss() {
        gc().enemyId = 0;
        spawner().createBoss();
        run(10.1f);
        ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    }
    eng::Collider* bulletTouch() {
        eng::GameObject* b = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0);
        b->transform().setPosition(eng::Vec3(0, 500, 0));
        return b->GetComponent<eng::Collider>();
    }
    eng::Collider* heroTouch() { return player().gameObject()->GetComponent<eng::Collider>(); }
    // A hard block rolling down the hero's line, three units in front: it reaches the hero.
    void blockRunsIntoTheHero() {
        BallsEntity b = EnemyManager::makeBallsEntity(1, BALLSTYPE::BOOK_DAMAGE);
        placeBlock(b, 500, eng::Vec3(player().transform().position().x, 1, 3), "prop901");
        run(1.0f);
        ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
        ASSERT_EQ(player().enemyDieName, "prop901");
    }

    BuzzSpy* platform = nullptr;
};

TEST_F(Buzzes, ABlockThatKillsTheHeroBuzzesLongOnce) {
    blockRunsIntoTheHero();
    run(1.0f);  // dead, the block still touching
    EXPECT_EQ(platform->longBuzzes, 1);
    EXPECT_EQ(platform->shortBuzzes, 0);
    // The desktop's motor stand-in keeps the request, the mini-game platforms' 400 ms.
    EXPECT_EQ(eng::Vibration::requested(), std::vector<int>{400});
}

TEST_F(Buzzes, EveryDeathBuzzesAgainAfterARevive) {
    blockRunsIntoTheHero();
    player().exeRevive();
    step();
    ASSERT_EQ(gc().gameState, GAMESTATE::BEGIN);
    bringFightingBoss();
    boss().OnTriggerEnter(heroTouch());
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    boss().OnTriggerEnter(heroTouch());  // a second touch of a dead hero kills nobody
    EXPECT_EQ(platform->longBuzzes, 2);
    EXPECT_EQ(platform->shortBuzzes, 0);
}

TEST_F(Buzzes, ABeatenBossBuzzesShortOnce) {
    bringFightingBoss();
    boss().health = 2;
    for (int i = 0; i < 4; ++i) boss().OnTriggerEnter(bulletTouch());  // hits below zero kill once
    ASSERT_EQ(gc().bossState, BOSSSTATE::DIE);
    run(6.0f);  // the dissolve and the camera's return
    EXPECT_EQ(platform->shortBuzzes, 1);
    EXPECT_EQ(platform->longBuzzes, 0);
    EXPECT_EQ(eng::Vibration::requested(), std::vector<int>{15});
}

TEST_F(Buzzes, WithTheSwitchOffNothingBuzzes) {
    PlayerStorage::Instance().setVibrate(false);
    blockRunsIntoTheHero();
    player().exeRevive();
    step();
    bringFightingBoss();
    boss().OnTriggerEnter(heroTouch());
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    player().exeRevive();
    step();
    boss().health = 1;
    boss().OnTriggerEnter(bulletTouch());
    ASSERT_EQ(gc().bossState, BOSSSTATE::DIE);
    EXPECT_EQ(platform->longBuzzes, 0);
    EXPECT_EQ(platform->shortBuzzes, 0);
    EXPECT_TRUE(eng::Vibration::requested().empty());
}

}  // namespace
