// Every battle sound the game carries has its moment: the heavy shot, the breaking blow, the
// boss's three hit sounds and the start of its fight.
#include "BattleFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "game/battle/Ejector.h"
#include "game/battle/Enemy.h"
#include "game/foundation/AudioManager.h"
#include "game/foundation/ObjectPooler.h"

// Checks sounds by the name of the clip each effect channel holds after an event: channel A for
// shots, B for hits and C for the start of the boss fight. Shots come from running the scene with
// the gun firing, while hits are made by hand with a pooled bullet's collider. The lane is emptied
// first, so no other block adds a hit sound.
class BattleSounds : public BattleScene {
protected:
    void SetUp() override {
        BattleScene::SetUp();
        start();
        run(0.2f);
        quietLane();
    }
    // A missing channel or clip gives an empty name, so a silent channel fails the comparison
    // instead of crashing the test.
    static std::string lastClip(eng::AudioSource* channel) {
        return channel && channel->clip ? channel->clip->name() : "";
    }
    eng::Collider* bulletTouch() {
        eng::GameObject* b = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0);
        b->transform().setPosition(eng::Vec3(0, 500, 0));
        return b->GetComponent<eng::Collider>();
    }
    static BallsEntity book() {
        BallsEntity b;
        b.ballsType = BALLSTYPE::BOOK_DAMAGE;
        b.ballsLevel = 0;
        return b;
    }
};

TEST_F(BattleSounds, AStrongerBulletFiresWithTheHeavyShot) {
    Ejector* gun = player().gameObject()->GetComponentInChildren<Ejector>();
    ASSERT_NE(gun, nullptr);
    run(1);
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectA), "shoot1");
    // Only the gun's bullet kind changes; the next second of fire must then leave the other clip
    // on the channel.
    gun->gbm = GAMEOBJ::bullet3;
    run(1);
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectA), "shoot0");
}

TEST_F(BattleSounds, TheBlowThatBreaksABlockHasItsOwnSound) {
    // One damage against three health: two hits leave 2 and then 1, and the third breaks the
    // block.
    gc().bulletDamage = 1;
    Prop* block = placeBlock(book(), 3, eng::Vec3(0, 1, 30));
    for (int i = 0; i < 2; ++i) {
        block->OnTriggerEnter(bulletTouch());
        const std::string clip = lastClip(AudioManager::_AudioSource_AudioEffectB);
        // Any of the four ordinary hit sounds will do, but not the breaking one.
        EXPECT_TRUE(clip == "hit1" || clip == "hit2" || clip == "hit3" || clip == "hit4") << clip;
    }
    block->OnTriggerEnter(bulletTouch());
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectB), "hit5");
}

TEST_F(BattleSounds, TheBossFightStartsWithItsSoundAndHitsTakeTheThreeSoundsInTurn) {
    gc().enemyId = 0;
    spawner().createBoss();
    run(10.5f);
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    EXPECT_EQ(lastClip(AudioManager::_AudioSource_AudioEffectC), "boss_fight");
    Enemy& boss = *spawner().transform().Find("Boss")->GetComponent<Enemy>();
    // Keeps the boss alive through all four hits; the fourth shows the sequence wrapping round to
    // the first sound.
    boss.health = 1000;
    std::vector<std::string> heard;
    for (int i = 0; i < 4; ++i) {
        boss.OnTriggerEnter(bulletTouch());
        heard.push_back(lastClip(AudioManager::_AudioSource_AudioEffectB));
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"boss_hit0", "boss_hit1", "boss_hit2", "boss_hit0"}));
}
