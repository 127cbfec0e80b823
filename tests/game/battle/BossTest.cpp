/*
 * Plays boss fights in a simulated battle scene and checks the game state after each stretch of
 * time: entrance, fight, death, and what follows. A test calls bringBoss, which leaves the
 * controller in BOSS and ROAR; about ten simulated seconds later the entrance is over and the
 * states read BEGIN and RUN. Hits are mostly made by handing a bullet's or the player's collider
 * straight to the boss's OnTriggerEnter, so their moment and number are exact. The reach test lets
 * the real gun fire instead, and the health bar test steps a small world of its own.
 */
#include "BattleFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/CameraManager.h"
#include "game/battle/Enemy.h"
#include "game/battle/HuluController.h"
#include "game/battle_ui/UIBlood.h"
#include "game/content/MonsterModels.h"
#include "game/foundation/DataManager.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/PassData.h"
#include "game/foundation/PlayerStorage.h"

class Boss : public BattleScene {
protected:
    void SetUp() override {
        BattleScene::SetUp();
        start();
        run(0.2f);
        quietLane();
    }
    // Looks the boss up afresh on each call. Once the beaten boss has left the spawner, Find gives
    // null and this would dereference it, so a check made after the death has to ask the spawner
    // itself.
    Enemy& boss() { return *spawner().transform().Find("Boss")->GetComponent<Enemy>(); }
    // The height the boss's model is made to stand at, as the model sets it.
    float fullScale() { return MonsterModels::bossScale(boss().levelEntity.bossModel); }
    // The number counts from 0 and must be set before createBoss, which takes no argument: a floor
    // of 3 bosses has its last one at 2.
    void bringBoss(int bossNumber = 0) {
        gc().enemyId = bossNumber;
        spawner().createBoss();
    }
    // A bullet's touch, parked far from everything so that it hits nothing else.
    eng::Collider* bulletTouch() {
        eng::GameObject* b = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0);
        b->transform().setPosition(eng::Vec3(0, 500, 0));
        return b->GetComponent<eng::Collider>();
    }
    eng::Collider* playerTouch() { return player().gameObject()->GetComponent<eng::Collider>(); }
    eng::GameObject* lookTarget() { return find("cameraLookatOjb"); }
};

TEST_F(Boss, TheEntranceGrowsTheBossThenTheFightBegins) {
    bringBoss();
    ASSERT_EQ(gc().gameState, GAMESTATE::BOSS);
    EXPECT_EQ(gc().bossState, BOSSSTATE::ROAR);
    eng::GameObject* model = boss().enemyModel;
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform().localScale().x, 0);
    // The portal the round left behind goes when the model has grown.
    world->Instantiate(spawner().showBossEffect)->setName("showBossEffect");
    // 3.2 s cover the growth of the model but not the whole entrance, so the boss must still stand
    // where it appeared.
    run(3.2f);
    // With a scale of 0 the next comparison would also hold for a model that had not grown at all.
    ASSERT_GT(fullScale(), 1);
    // Boss 0 is not the floor's last, so it stops at the full scale divided by 1.2: a full 3 would
    // give 2.5.
    EXPECT_NEAR(model->transform().localScale().x, fullScale() / 1.2f, 1e-3f)
        << "only the floor's last boss stands at full size";
    EXPECT_EQ(find("showBossEffect"), nullptr);
    EXPECT_NE(find("BossTitle"), nullptr);
    EXPECT_EQ(boss().transform().localPosition(), eng::Vec3(0, 1, 17)) << "no step before the fight";

    // Together with the 3.2 s above this makes 10.2 s, just past the end of the entrance.
    run(7.0f);
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
    EXPECT_EQ(gc().bossState, BOSSSTATE::RUN);
    ASSERT_NE(find("BossHp"), nullptr);
    // A missing label is compared as an empty string, so that it does not end in a null
    // dereference.
    EXPECT_EQ(find("BossHp/txtBossName") ? find("BossHp/txtBossName")->GetComponent<eng::Text>()->text() : "",
              spawner().levelDataList[0].bossName);
    // The boss walks towards smaller z at one unit a second.
    const float z = boss().transform().localPosition().z;
    run(1.0f);
    EXPECT_NEAR(boss().transform().localPosition().z, z - 1, 0.05f);
}

TEST_F(Boss, TouchesDuringTheEntranceAreIgnoredAndTheBossCannotDieBeforeItFights) {
    bringBoss();
    boss().OnTriggerEnter(playerTouch());
    EXPECT_EQ(gc().gameState, GAMESTATE::BOSS);
    EXPECT_EQ(player().enemyDieName, "Boss") << "the name is still recorded";
    EXPECT_EQ(find(kDefeatPanelName), nullptr);

    // Copied first, because the hits lower the field the loop would otherwise count against. At a
    // bullet damage of 1, a boss of 18 takes 21 hits and ends at -3.
    const int health = boss().health;
    for (int i = 0; i < health + 3; ++i) boss().OnTriggerEnter(bulletTouch());
    EXPECT_LT(boss().health, 0);
    EXPECT_EQ(gc().bossState, BOSSSTATE::ROAR);
    run(10.0f);
    // Health below zero does not kill by itself when the fight opens; it takes a hit in RUN.
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    boss().OnTriggerEnter(bulletTouch());
    EXPECT_EQ(gc().bossState, BOSSSTATE::DIE) << "the first hit of the fight kills it";
}

TEST_F(Boss, HugeHitsDuringTheEntranceNeverWrapItsHealthBackAboveZero) {
    bringBoss();
    // One such hit still fits an int, two do not: from 18 the first leaves -1499999982, and the
    // second would reach -2999999982, which wraps to 1294967314. Health has to stop at the lowest
    // int instead.
    gc().bulletDamage = 1.5e9f;
    for (int i = 0; i < 3; ++i) {
        boss().OnTriggerEnter(bulletTouch());
        EXPECT_LE(boss().health, 0) << "hit " << i;
    }
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(boss().health, -2147483647 - 1);
    // Even a hit of 1 would wrap from the lowest int to the highest, so the last hit below tests
    // the limit once more.
    gc().bulletDamage = 1;
    run(10.0f);
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    boss().OnTriggerEnter(bulletTouch());
    EXPECT_EQ(gc().bossState, BOSSSTATE::DIE) << "the first hit of the fight kills it";
}

TEST_F(Boss, ARevivalAfterTheBossTouchPushesTheBossBack) {
    bringBoss();
    run(10.1f);
    boss().OnTriggerEnter(playerTouch());
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    player().exeRevive();
    // Compared exactly: the revival puts the boss on a fixed spot, whatever fraction of a unit it
    // had walked before the touch.
    EXPECT_EQ(boss().transform().localPosition(), eng::Vec3(0, 1, 15));
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
}

TEST_F(Boss, TheBossDiesDissolvesAndTheCameraReturns) {
    bringBoss();
    run(10.1f);
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    EXPECT_EQ(lookTarget()->transform().parent(), player().transform().parent()) << "parked while the boss is on";
    // The second hit brings health to 0 and kills; the third finds the boss already dying.
    boss().health = 2;
    boss().OnTriggerEnter(bulletTouch());
    boss().OnTriggerEnter(bulletTouch());
    boss().OnTriggerEnter(bulletTouch());  // several hits below zero kill once
    EXPECT_EQ(gc().bossState, BOSSSTATE::DIE);
    // Moved on from 0 by one kill; a death counted twice would show here.
    EXPECT_EQ(gc().enemyId, 1);
    EXPECT_EQ(spawner().thisRoundPropCount, spawner().levelDataList[0].bossPropNum);
    EXPECT_EQ(boss().anim->GetInteger("change"), 2);
    step();
    EXPECT_EQ(world->FindObjectsOfType<HuluController>().size(), 1u);

    // Fetched while the boss still exists, since the dissolve is checked seconds later through
    // this renderer.
    eng::GameObject* part = boss().enemyModel->Find(boss().modelName);
    ASSERT_NE(part, nullptr);
    auto* renderer = part->GetComponent<eng::MeshRenderer>();
    run(3.0f);
    EXPECT_EQ(renderer->sharedMaterial(), spawner().deadMaterial);
    // 4.5 s after the death the dissolve is under way, so the wide bounds only ask that it has
    // begun and not ended.
    run(1.5f);
    const float dissolve = spawner().deadMaterial->GetFloat("_DissolveThreshold");
    EXPECT_GT(dissolve, 0.2f);
    EXPECT_LT(dissolve, 0.9f);

    run(1.6f);  // six seconds after the death
    EXPECT_EQ(spawner().transform().Find("Boss"), nullptr);
    EXPECT_EQ(lookTarget()->transform().parent(), player().gameObject());
    EXPECT_EQ(gc().bossState, BOSSSTATE::DIE) << "until the camera is back";
    run(2.1f);
    EXPECT_EQ(gc().bossState, BOSSSTATE::NONE);
    EXPECT_EQ(find("BossHp"), nullptr);
    EXPECT_EQ(hud().txtDy->text(), "击败妖魔 ( 1/" + std::to_string(spawner().levelBossCount) + " )");
    EXPECT_EQ(PlayerStorage::Instance().getBossCount(0), 1);
    // About 9.3 s after the death the run pauses for the choice of a prop.
    run(1.1f);
    EXPECT_EQ(gc().gameState, GAMESTATE::PAUSE);
    EXPECT_NE(find(kPropChoicePanelName), nullptr);
    EXPECT_EQ(find(kVictoryPanelName), nullptr);
}

// While the beaten boss dissolves the run goes on (guns may fire) but the hero stands: the
// finger moves and the hero does not.
TEST_F(Boss, TheHeroStandsStillWhileTheBossDies) {
    bringBoss();
    run(10.1f);
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    boss().health = 1;
    boss().OnTriggerEnter(bulletTouch());
    ASSERT_EQ(gc().bossState, BOSSSTATE::DIE);
    // The run itself is on, so it is the boss's dying alone that must hold the hero.
    ASSERT_EQ(gc().gameState, GAMESTATE::BEGIN);
    eng::Input& input = world->input();
    input.queue(eng::Input::EventKind::Down, eng::Vec2(300, 1400));
    step();
    const float x = player().transform().position().x;
    // The swipe lasts half a second, well inside the six seconds of the death.
    for (int i = 1; i <= 30; ++i) {
        input.queue(eng::Input::EventKind::Move, eng::Vec2(300 + 8 * i, 1400));
        step();
    }
    EXPECT_EQ(gc().bossState, BOSSSTATE::DIE);
    EXPECT_EQ(player().transform().position().x, x) << "no steering while the boss dies";
}

TEST_F(Boss, TheFloorsLastBossStandsTallAndItsDeathWinsTheFloor) {
    const int last = spawner().levelBossCount - 1;
    bringBoss(last);
    EXPECT_TRUE(spawner().ifLastBoss);
    run(10.1f);
    EXPECT_NEAR(boss().enemyModel->transform().localScale().x, fullScale(), 1e-3f);
    boss().health = 1;
    boss().OnTriggerEnter(bulletTouch());
    EXPECT_FALSE(spawner().IsInvoking("initProp"));
    const int created = spawner().propIndex;
    // Longer than the 9.3 s after which an ordinary boss has opened the prop choice, so its
    // absence below means something.
    run(9.5f);
    EXPECT_EQ(spawner().propIndex, created) << "no round after the last boss";
    EXPECT_NE(find(kVictoryPanelName), nullptr);
    EXPECT_EQ(find(kPropChoicePanelName), nullptr);
    EXPECT_NE(gc().gameState, GAMESTATE::PAUSE);
}

TEST_F(Boss, TheCameraStopsListeningWhenTheSceneGoes) {
    // Shows that the camera does listen at first; without this the zero below could hold for an
    // event nobody had subscribed to.
    EXPECT_EQ(EventCenter::Instance().listenerCount(GameConst::eventCameraShakeScreen), 1u);
    // The event center outlives the world, so a listener left behind would be called on a
    // destroyed camera.
    world.reset();
    for (const char* name : {GameConst::eventCameraShakeScreen, GameConst::eventCameraLookAtBoss,
                             GameConst::eventCameraBeginBossFighting, GameConst::eventCameraFllowPlayer})
        EXPECT_EQ(EventCenter::Instance().listenerCount(name), 0u) << name;
    EventCenter::Instance().EventTrigger(GameConst::eventCameraFllowPlayer, 1.0f);  // reaches nobody
}

TEST(BossBar, TheGreenBarDropsAtOnceAndTheRedOneDrainsBehind) {
    eng::World world;
    eng::GameObject* panel = world.CreateGameObject("BossHp");
    for (const char* name : {"BooldRed", "BooldGreed"})
        world.CreateGameObject(name, panel)->AddComponent<eng::Image>()->type = eng::ImageType::Filled;
    UIBlood* bar = panel->AddComponent<UIBlood>();
    eng::Image* red = panel->Find("BooldRed")->GetComponent<eng::Image>();
    eng::Image* green = panel->Find("BooldGreed")->GetComponent<eng::Image>();
    world.step(0.01f);

    bar->setBossHp(200);
    // 50 of 200 takes a quarter off the green bar at once.
    bar->hitBoss(50);
    EXPECT_FLOAT_EQ(green->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(red->fillAmount(), 1);
    // The red bar drains 0.2 of its length a second: 0.8 after one second, and 0.75 after 1.25 s,
    // which the 16 further frames just pass.
    for (int i = 0; i < 60; ++i) world.step(1.0f / 60);
    EXPECT_NEAR(red->fillAmount(), 0.8f, 0.005f);
    for (int i = 0; i < 16; ++i) world.step(1.0f / 60);
    EXPECT_NEAR(red->fillAmount(), 0.75f, 0.005f) << "1.25 s from 1 to 0.75";

    // More than the 150 left, so the fill has to stop at 0.
    bar->hitBoss(400);
    EXPECT_EQ(green->fillAmount(), 0);
    world.step(1.0f / 60);
    EXPECT_EQ(bar->bloodGreedAmount, 0) << "read back from the image";
    // 10 of 200 would take another 0.05 from an empty bar; the amount must hold at 0 with no frame
    // in between.
    bar->hitBoss(10);
    EXPECT_EQ(bar->bloodGreedAmount, 0);
    EXPECT_EQ(UIBlood::instance, bar);
}

// Every boss of every floor comes within the bullets' reach soon after its fight begins: the
// player's own gun, at the starting range of 12, lands its first hit within 5 s. (A boss that
// appeared at z 25 walked for twelve seconds before the first bullet touched it.)
TEST_F(Boss, EveryFloorsBossesComeWithinReachWithinFiveSecondsOfTheFight) {
    for (int floor = 0; floor < 10; ++floor) {
        const int bosses = int(DataManager::Instance().getLevelData(floor).size());
        ASSERT_GT(bosses, 0);
        // The first and the last boss stand for the floor; with a single boss both numbers are 0
        // and it is tried twice.
        for (int n : {0, bosses - 1}) {
            SCOPED_TRACE("floor index " + std::to_string(floor) + ", boss " + std::to_string(n));
            world = std::make_unique<eng::World>();
            registerGameScene(*world);
            // The floor must be set before start(), which reads it.
            world->CreateGameObject("PassData")->AddComponent<PassData>()->SelectLevel = floor;
            start();
            run(0.2f);
            quietLane();
            ASSERT_EQ(spawner().selectLevel, floor);
            ASSERT_EQ(gc().bulletRange, 12);
            bringBoss(n);
            ASSERT_EQ(gc().bossState, BOSSSTATE::ROAR);
            // The limit of 660 frames, 11 s, makes a boss stuck in its entrance fail the assertion
            // below and not hang the test.
            int frames = 0;
            while (gc().bossState != BOSSSTATE::RUN && frames < 11 * 60) step(), ++frames;
            ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
            // Taken once the fight is on, so that hits during the entrance do not count as the
            // first one.
            const int health = boss().health;
            // The loop waits 6 s, one more than allowed, so that a slightly late hit is reported
            // with its time.
            float fought = 0;
            while (boss().health == health && fought < 6) step(), fought += kFrame;
            EXPECT_LT(boss().health, health) << "no bullet reached the boss in 6 s";
            EXPECT_LE(fought, 5.0f) << "the first hit came " << fought << " s into the fight";
        }
    }
}
