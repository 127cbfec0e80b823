// A hit and a death show as well as they sound: the boss's model lights up under each hit and
// goes back to its own look, and the hero's death leaves the burst a breaking block leaves.
#include "BattleFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/Enemy.h"
#include "game/foundation/ObjectPooler.h"

// Plays the battle scene with an emptied lane, so that the boss or the death under test is the
// only event. Hits are made by passing a pooled bullet's collider straight to the boss's trigger
// handler, and deaths by calling die() on the player. The outcome is then read from the scene
// itself: material colours, a named effect object and the tilt of the hero's model.
class BattleJuice : public BattleScene {
protected:
    void SetUp() override {
        BattleScene::SetUp();
        start();
        run(0.2f);
        quietLane();
    }
    eng::Collider* bulletTouch() {
        eng::GameObject* b = ObjectPooler::Instance->GetObj(GAMEOBJ::bullet0);
        // Parked 500 units up, away from the lane, so the touch the test makes by hand is the one
        // that counts.
        b->transform().setPosition(eng::Vec3(0, 500, 0));
        return b->GetComponent<eng::Collider>();
    }
    std::vector<eng::Color> emissions(Enemy& boss) {
        std::vector<eng::Color> out;
        for (eng::MeshRenderer* r : boss.enemyModel->GetComponentsInChildren<eng::MeshRenderer>(true))
            out.push_back(r->material()->GetColor("_Emission", eng::Color::black()));
        return out;
    }
};

TEST_F(BattleJuice, TheBossLightsUpUnderAHitAndThenLooksItselfAgain) {
    gc().enemyId = 0;
    spawner().createBoss();
    run(10.5f);
    ASSERT_EQ(gc().bossState, BOSSSTATE::RUN);
    Enemy& boss = *spawner().transform().Find("Boss")->GetComponent<Enemy>();
    ASSERT_NE(boss.enemyModel, nullptr);
    // Enough health to survive the hit, so the flash is seen on a living boss.
    boss.health = 1000;
    const std::vector<eng::Color> before = emissions(boss);
    ASSERT_FALSE(before.empty());
    boss.OnTriggerEnter(bulletTouch());
    for (const eng::Color& c : emissions(boss)) EXPECT_EQ(c, Enemy::kFlashEmission);
    // Three frames past the flash at 60 frames a second.
    run(Enemy::kFlashSeconds + 0.05f);
    EXPECT_EQ(emissions(boss), before);
}

TEST_F(BattleJuice, TheHerosDeathLeavesABurstAtItsFeet) {
    const eng::Vec3 at = player().transform().position();
    player().die("prop900");
    ASSERT_EQ(gc().gameState, GAMESTATE::DEAD);
    bool burst = false;
    for (const auto& o : world->allObjects())
        if (!o->isDestroyed() && o->activeInHierarchy() && o->name() == "dieEffect") {
            const eng::Vec3 p = o->transform().position();
            // One match is enough; height is left out of the comparison.
            burst |= std::abs(p.x - at.x) < 0.01f && std::abs(p.z - at.z) < 0.01f;
        }
    EXPECT_TRUE(burst);
}

TEST_F(BattleJuice, TheHeroFallsAtADeathAndARiseStandsItUp) {
    auto model = [this]() -> eng::GameObject* {
        for (eng::GameObject* c : player().transform().children())
            if (c->name() == "playerModel" && c->activeSelf()) return c;
        return nullptr;
    };
    ASSERT_NE(model(), nullptr);
    // The height of the model's turned up-axis: 1 when upright, 0 when flat. Below 0.3 means
    // tilted by more than about 72 degrees.
    const auto up = [&] { return (model()->transform().localRotation() * eng::Vec3(0, 1, 0)).y; };
    EXPECT_NEAR(up(), 1, 1e-4f);
    player().die("prop900");
    run(PlayerCol::kFallSeconds + 0.05f);
    EXPECT_LT(up(), 0.3f) << "lying on the lane";
    player().exeRevive();
    // No frame runs after exeRevive(), so the call itself must stand the model up.
    EXPECT_NEAR(up(), 1, 1e-4f) << "standing again after the revive";
    EXPECT_EQ(gc().gameState, GAMESTATE::BEGIN);
}
