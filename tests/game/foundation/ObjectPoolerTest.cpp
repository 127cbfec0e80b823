/*
 * Checks how ObjectPooler creates, parks and reuses objects, and how ParticleRecycling sends
 * finished effects back to it. GetObj takes the longest-parked object of a kind or builds one from
 * that kind's template, and PushObj deactivates it and parks it under the holder in a queue keyed
 * by its name. The fixture's templates count their copies, which is how the tests tell reuse from
 * creation. The effect tests replace one template and step the world until the effect switches
 * itself off.
 */
#include <gtest/gtest.h>

#include "FoundationTestSupport.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "game/foundation/ObjectPooler.h"
#include "game/foundation/ParticleRecycling.h"

namespace {

// Counts activations, so a test can see that a reused object gets its enable hook again and not
// only on creation.
class EnableCounter : public eng::Behaviour {
public:
    int enabled = 0;
    void OnEnable() override { ++enabled; }
};

// A battle-like pool: a holder, the pooler and one record per kind, each template counting
// the copies made of it.
class ObjectPoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::World::BuildScope build(world);
        holder = world.CreateGameObject("poolHolder");
        eng::GameObject* poolerObject = world.CreateGameObject("ObjectPooler");
        pooler = poolerObject->AddComponent<ObjectPooler>();
        pooler->parent = holder;
        // The order matters: GetObj finds a record by using the GAMEOBJ value as an index into
        // poolList, so each tag has to stand at its enum position.
        const char* tags[] = {"bullet0", "bullet1", "bullet2", "bullet3", "bullet4", "bullet5", "hit0",
                              "hit1",    "hit2",    "hit3",    "hit4",    "hit5",    "exp",  "dieEffect"};
        for (const char* tag : tags)
            pooler->poolList.push_back({tag, [this](eng::World& w, eng::GameObject* parent) {
                                            ++copies;
                                            eng::GameObject* o = w.CreateGameObject("template", parent);
                                            o->AddComponent<EnableCounter>();
                                            return o;
                                        }});
    }

    eng::World world;
    eng::GameObject* holder = nullptr;
    ObjectPooler* pooler = nullptr;
    int copies = 0;
};

TEST_F(ObjectPoolerTest, AReturnedObjectIsHandedOutAgainActiveAndDetached) {
    EXPECT_EQ(ObjectPooler::Instance, pooler);
    eng::GameObject* bullet = pooler->GetObj(GAMEOBJ::bullet2);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(copies, 1);
    // The template called the object "template"; GetObj renames it to the record's tag, which is
    // the key PushObj later files it under.
    EXPECT_EQ(bullet->name(), "bullet2");
    EXPECT_TRUE(bullet->activeInHierarchy());
    EXPECT_EQ(bullet->transform().parent(), nullptr);

    bullet->transform().setPosition({3, 1, 9});
    pooler->PushObj(bullet);
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(bullet->transform().parent(), holder);
    // Moving under the holder and back out keeps the world position, so whoever takes a reused
    // object has to place it again.
    EXPECT_EQ(bullet->transform().position(), eng::Vec3(3, 1, 9));
    EXPECT_EQ(pooler->poolDic["bullet2"].size(), 1u);

    eng::GameObject* again = pooler->GetObj(GAMEOBJ::bullet2);
    EXPECT_EQ(again, bullet);
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().parent(), nullptr);
    EXPECT_EQ(again->transform().position(), eng::Vec3(3, 1, 9));
    // One activation came from the first hand-out and one from the reuse.
    EXPECT_EQ(again->GetComponent<EnableCounter>()->enabled, 2) << "reuse runs the enable hook";
    EXPECT_TRUE(pooler->poolDic["bullet2"].empty());
}

// The two exp objects come back in the order they were parked, not last in, first out. The third
// request finds that queue empty and gets a new object rather than the parked hit0.
TEST_F(ObjectPoolerTest, TheObjectParkedLongestComesFirstAndKindsStayApart) {
    eng::GameObject* first = pooler->GetObj(GAMEOBJ::exp);
    eng::GameObject* second = pooler->GetObj(GAMEOBJ::exp);
    eng::GameObject* hit = pooler->GetObj(GAMEOBJ::hit0);
    pooler->PushObj(first);
    pooler->PushObj(hit);
    pooler->PushObj(second);
    EXPECT_EQ(pooler->GetObj(GAMEOBJ::exp), first);
    EXPECT_EQ(pooler->GetObj(GAMEOBJ::exp), second);
    EXPECT_NE(pooler->GetObj(GAMEOBJ::exp), hit);
    EXPECT_EQ(pooler->GetObj(GAMEOBJ::hit0), hit);
}

// The first burst takes 20 objects out at once. Later rounds take 7 to 19, so they must be served
// from the parked ones: no new copies and no growth of the queue's storage.
TEST_F(ObjectPoolerTest, SteadyUseMakesNoNewObjectsOnceThePeakIsParked) {
    std::vector<eng::GameObject*> out;
    for (int i = 0; i < 20; ++i) out.push_back(pooler->GetObj(GAMEOBJ::bullet0));
    for (eng::GameObject* o : out) pooler->PushObj(o);
    const size_t capacity = pooler->poolDic["bullet0"].capacity();
    for (int round = 0; round < 200; ++round) {
        // Staggered: a few out, a few back, as bullets are fired and land.
        out.clear();
        for (int i = 0; i < 7 + round % 13; ++i) out.push_back(pooler->GetObj(GAMEOBJ::bullet0));
        for (eng::GameObject* o : out) pooler->PushObj(o);
    }
    EXPECT_EQ(copies, 20);
    EXPECT_EQ(pooler->poolDic["bullet0"].size(), 20u);
    EXPECT_EQ(pooler->poolDic["bullet0"].capacity(), capacity);
}

TEST_F(ObjectPoolerTest, ParkingTwiceOrParkingAStrangerIsHarmless) {
    eng::GameObject* bullet = pooler->GetObj(GAMEOBJ::bullet1);
    pooler->PushObj(bullet);
    // Parking an object that is already parked must not queue it again, or two later requests
    // would receive the same object.
    pooler->PushObj(bullet);
    EXPECT_EQ(pooler->poolDic["bullet1"].size(), 1u);

    eng::GameObject* stranger = world.CreateGameObject("rock");
    pooler->PushObj(stranger);
    // An object the pool never made is filed under its own name. No kind is called "rock", so none
    // of the requests below can hand it out.
    EXPECT_EQ(pooler->poolDic["rock"].size(), 1u);
    EXPECT_FALSE(stranger->activeSelf());
    for (int kind = 0; kind < GameConst::GAMEOBJ_COUNT; ++kind)
        EXPECT_NE(pooler->GetObj(static_cast<GAMEOBJ>(kind)), stranger);
    pooler->PushObj(nullptr);
}

// The destroyed object stands at the front of the queue, so the next request has to pass over it
// to reach the kept one. The request after that finds nothing left and makes the third copy.
TEST_F(ObjectPoolerTest, AnObjectDestroyedWhileParkedIsSkipped) {
    eng::GameObject* doomed = pooler->GetObj(GAMEOBJ::hit3);
    eng::GameObject* kept = pooler->GetObj(GAMEOBJ::hit3);
    pooler->PushObj(doomed);
    pooler->PushObj(kept);
    world.Destroy(doomed);
    // The step lets the destruction take effect before the pool is asked again.
    world.step(1 / 60.f);
    EXPECT_EQ(pooler->GetObj(GAMEOBJ::hit3), kept);
    eng::GameObject* fresh = pooler->GetObj(GAMEOBJ::hit3);
    EXPECT_NE(fresh, kept);
    EXPECT_EQ(copies, 3);
}

TEST_F(ObjectPoolerTest, AKindWithoutARecordIsAnErrorNotACrash) {
    foundation_test::LogCapture log;
    // Cutting the list to 12 drops exp and dieEffect, the last two records, while hit5 at index 11
    // stays usable. A missing record and a negative kind each log one error and give null.
    pooler->poolList.resize(12);
    EXPECT_EQ(pooler->GetObj(GAMEOBJ::dieEffect), nullptr);
    EXPECT_EQ(pooler->GetObj(static_cast<GAMEOBJ>(-1)), nullptr);
    EXPECT_EQ(log.count(eng::LogLevel::Error), 2u);
    EXPECT_NE(pooler->GetObj(GAMEOBJ::hit5), nullptr);
}

// Instance must be cleared when the pooler is destroyed, so that code in a later scene doesn't
// reach a dead object through it.
TEST_F(ObjectPoolerTest, TheInstanceGoesWithItsScene) {
    world.DestroyImmediate(pooler->gameObject());
    EXPECT_EQ(ObjectPooler::Instance, nullptr);
}

// Effects with a particle system that lives for `alive` seconds.
class ParticleRecyclingTest : public ObjectPoolerTest {
protected:
    // Replaces the template for dieEffect, so it has to be called before the first such object is
    // requested; the pool would go on reusing objects made from the old template. The effect
    // doesn't loop and emits only its burst, so it comes to an end.
    void useEffect(float alive, bool onlyDeactivate) {
        pooler->poolList[size_t(GAMEOBJ::dieEffect)].template_ = [=, this](eng::World& w, eng::GameObject* parent) {
            ++copies;
            eng::GameObject* o = w.CreateGameObject("effect", parent);
            auto* particles = o->AddComponent<eng::ParticleSystem>();
            particles->duration = alive;
            particles->loop = false;
            particles->rateOverTime = 0;
            particles->bursts = {eng::ParticleBurst{0, 5, 1, 0.1f}};
            particles->startLifetime = eng::RandomRange(0.05f);
            o->AddComponent<ParticleRecycling>()->OnlyDeactivate = onlyDeactivate;
            return o;
        };
    }
    // Steps until the effect is no longer active; the game time it took.
    float secondsUntilInactive(eng::GameObject* effect, float limit = 5) {
        float t = 0;
        // The limit ends the loop if the effect never switches off; the time returned is then
        // about 5 seconds, which fails the caller's check instead of hanging the run.
        while (effect->activeSelf() && t < limit) {
            world.step(1 / 60.f);
            t += 1 / 60.f;
        }
        return t;
    }
};

// The particles are gone soon after 0.1 s, but nobody looks before the first check at 0.5 s. The
// margin of 0.05 s is three steps of 1/60 s.
TEST_F(ParticleRecyclingTest, AFinishedEffectReturnsAtTheFirstCheck) {
    useEffect(0.1f, false);
    eng::GameObject* effect = pooler->GetObj(GAMEOBJ::dieEffect);
    const float t = secondsUntilInactive(effect);
    EXPECT_NEAR(t, 0.5f, 0.05f);
    EXPECT_EQ(effect->transform().parent(), holder);
    EXPECT_EQ(pooler->poolDic["dieEffect"].size(), 1u);
}

// An effect of 1.2 s is still alive at the checks at 0.5 s and 1.0 s, so it is parked at 1.5 s.
// The second run must take as long as the first, which it would not if the timing carried over
// from the earlier use.
TEST_F(ParticleRecyclingTest, ALiveEffectIsCheckedEveryHalfSecond) {
    useEffect(1.2f, false);
    eng::GameObject* effect = pooler->GetObj(GAMEOBJ::dieEffect);
    EXPECT_NEAR(secondsUntilInactive(effect), 1.5f, 0.05f);
    EXPECT_EQ(pooler->poolDic["dieEffect"].size(), 1u);

    // Reused, it runs a fresh check from its new start.
    EXPECT_EQ(pooler->GetObj(GAMEOBJ::dieEffect), effect);
    EXPECT_NEAR(secondsUntilInactive(effect), 1.5f, 0.05f);
    EXPECT_EQ(copies, 1);
}

// With the flag set, the effect is switched off after the same half second but is neither moved
// under the holder nor queued, so the pool won't hand it out again.
TEST_F(ParticleRecyclingTest, OnlyDeactivateLeavesThePoolAlone) {
    useEffect(0.1f, true);
    eng::GameObject* effect = pooler->GetObj(GAMEOBJ::dieEffect);
    EXPECT_NEAR(secondsUntilInactive(effect), 0.5f, 0.05f);
    EXPECT_EQ(effect->transform().parent(), nullptr);
    EXPECT_TRUE(pooler->poolDic["dieEffect"].empty());
}

}  // namespace
