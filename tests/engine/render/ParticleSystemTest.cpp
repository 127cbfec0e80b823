#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {
constexpr float kDt = 0.05f;

ParticleSystem* burstEffect(World& w, const std::string& name, int count, float lifetime, GameObject* parent = nullptr) {
    World::BuildScope scope(w);
    auto* ps = w.CreateGameObject(name, parent)->AddComponent<ParticleSystem>();
    ps->duration = 0.2f;
    ps->rateOverTime = 0;
    ps->bursts = {{0.0f, count}};
    ps->startLifetime = lifetime;
    return ps;
}

// Steps until `seconds` of game time have passed.
void run(World& w, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kDt) w.step(kDt);
}
}  // namespace

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Random::seed(7); }
    World w;
};

TEST_F(ParticleSystemTest, ABurstLivesAsLongAsItsParticles) {
    auto* ps = burstEffect(w, "hit", 12, 0.5f);
    EXPECT_TRUE(ps->isPlaying()) << "plays when enabled";
    EXPECT_TRUE(ps->IsAlive());
    w.step(kDt);
    EXPECT_EQ(ps->particleCount(), 12);
    run(w, 0.3f);
    EXPECT_FALSE(ps->isEmitting()) << "the 0.2 s run is over";
    EXPECT_TRUE(ps->IsAlive()) << "its particles still live";
    EXPECT_EQ(ps->particleCount(), 12);
    run(w, 0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ChildSystemsKeepTheEffectAlive) {
    auto* root = burstEffect(w, "dieEffect", 5, 0.2f);
    auto* smoke = burstEffect(w, "smoke", 3, 1.5f, root->gameObject());
    auto* sparks = burstEffect(w, "sparks", 4, 0.1f, smoke->gameObject());
    run(w, 0.6f);
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_FALSE(sparks->IsAlive());
    EXPECT_TRUE(smoke->IsAlive());
    EXPECT_TRUE(root->IsAlive(true)) << "a grandchild-level system is enough";
    run(w, 1.2f);
    EXPECT_FALSE(root->IsAlive(true));

    // A deactivated child holds nothing, so it never keeps the effect alive.
    root->gameObject()->SetActive(false);
    root->gameObject()->SetActive(true);
    smoke->gameObject()->SetActive(false);
    EXPECT_TRUE(root->IsAlive(true));  // the root itself plays again
    run(w, 0.5f);
    EXPECT_FALSE(root->IsAlive(true));
}

TEST_F(ParticleSystemTest, ReenablingReplaysFromAFreshStart) {
    auto* ps = burstEffect(w, "hit", 8, 5.0f);
    run(w, 0.2f);
    ASSERT_EQ(ps->particleCount(), 8);
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "disabling clears";
    EXPECT_FALSE(ps->IsAlive());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0);
    w.step(kDt);
    EXPECT_EQ(ps->particleCount(), 8) << "the burst fires again";

    // Without playOnAwake nothing happens until Play.
    auto* idle = burstEffect(w, "idle", 3, 1.0f);
    idle->playOnAwake = false;
    idle->gameObject()->SetActive(false);
    idle->gameObject()->SetActive(true);
    EXPECT_FALSE(idle->IsAlive());
    run(w, 0.2f);
    EXPECT_EQ(idle->particleCount(), 0);
    idle->Play();
    w.step(kDt);
    EXPECT_EQ(idle->particleCount(), 3);
}

TEST_F(ParticleSystemTest, EmissionByRateBurstCyclesDelayAndLoop) {
    struct Case {
        const char* name;
        float rate;
        float duration;
        bool loop;
        float delay;
        std::vector<ParticleBurst> bursts;
        float runFor;
        int expected;
    };
    const Case cases[] = {
        {"rate over the run", 20, 1.0f, false, 0, {}, 2.0f, 20},
        {"burst cycles", 0, 1.0f, false, 0, {{0.1f, 5, 3, 0.2f}}, 2.0f, 15},
        {"bursts late in the run", 0, 1.0f, false, 0, {{0.0f, 2}, {0.9f, 3}}, 2.0f, 5},
        {"delay shifts the run", 0, 1.0f, false, 0.5f, {{0.0f, 4}}, 0.4f, 0},
        {"delay then burst", 0, 1.0f, false, 0.5f, {{0.0f, 4}}, 0.7f, 4},
        {"loop repeats bursts", 0, 0.5f, true, 0, {{0.0f, 2}}, 1.9f, 8},
        {"loop repeats the rate", 10, 0.5f, true, 0, {}, 1.55f, 15},
        {"ten loops lose no particle at a cycle's turn", 24, 2.0f, true, 0, {}, 19.9f, 9 * 48 + 45},
        // 2.45 s into it the quotient rounds down to the cycle just ended: the next one begins.
        {"a rate and a burst over loops of odd length", 7, 0.35f, true, 0.2f, {{0.3f, 1}}, 3.7f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World local;
        auto* ps = local.CreateGameObject("fx")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = c.rate;
        ps->duration = c.duration;
        ps->loop = c.loop;
        ps->startDelay = c.delay;
        ps->bursts = c.bursts;
        ps->startLifetime = 100.0f;
        ps->maxParticles = 1000;
        ps->Play();
        int steps = int(c.runFor / kDt + 0.5f);
        for (int i = 0; i < steps; ++i) ps->Simulate(kDt);
        EXPECT_EQ(ps->particleCount(), c.expected);
        EXPECT_TRUE(ps->IsAlive()) << "delayed, looping or with live particles";
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndClearRemovesThem) {
    auto* ps = w.CreateGameObject("aura")->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 50;
    ps->startLifetime = 0.5f;
    run(w, 1.0f);
    EXPECT_GT(ps->particleCount(), 10);
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop();
    const int left = ps->particleCount();
    w.step(kDt);
    EXPECT_LE(ps->particleCount(), left) << "no new particles";
    EXPECT_TRUE(ps->IsAlive());
    run(w, 0.6f);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    run(w, 0.3f);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    ps->Clear();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, TheCapLimitsLiveParticles) {
    auto* ps = burstEffect(w, "big", 500, 1.0f);
    ps->maxParticles = 40;
    run(w, 0.1f);
    EXPECT_EQ(ps->particleCount(), 40);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 40);
}

TEST_F(ParticleSystemTest, MotionShapeAndLookOverLife) {
    auto* go = w.CreateGameObject("fx");
    go->transform().setPosition({10, 0, 0});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->shape = ParticleShape::Cone;
    ps->angle = 20;
    ps->radius = 0;
    ps->startSpeed = 5;
    ps->startLifetime = 2;
    ps->startColor = Color(1, 0.5f, 0, 1);
    ps->endColor = Color(1, 0, 0, 1);
    ps->endSize = 0;
    ps->startSize = 0.4f;
    ps->Emit(30);
    for (const Particle& p : ps->particles()) {
        EXPECT_EQ(p.position, Vec3(10, 0, 0));
        const Vec3 dir = glm::normalize(p.velocity);
        EXPECT_GE(dir.y, std::cos(glm::radians(20.0f)) - 1e-4f) << "within the cone around up";
        EXPECT_NEAR(glm::length(p.velocity), 5, 1e-4f);
    }
    ps->gravity = {0, -10, 0};
    const Vec3 v0 = ps->particles().front().velocity;
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);  // one second
    const Particle& p = ps->particles().front();
    EXPECT_NEAR(p.velocity.y, v0.y - 10, 1e-3f);
    EXPECT_NEAR(p.velocity.x, v0.x, 1e-4f);
    EXPECT_LT(p.position.y, v0.y * 1.0f - 4.0f) << "fell well below its straight path";
    const Color c = ps->colorOf(p);
    EXPECT_NEAR(c.g, 0.25f, 1e-4f) << "halfway from the start colour to the end colour";
    EXPECT_NEAR(c.a, 0.5f, 1e-4f) << "half faded";
    EXPECT_NEAR(ps->sizeOf(p), 0.2f, 1e-4f);

    // The emitter's rotation turns the cone: tipped over 90 degrees about z it sprays along -x.
    go->transform().setEulerAngles({0, 0, 90});
    ps->Clear();
    ps->Emit(10);
    for (const Particle& q : ps->particles()) EXPECT_LT(glm::normalize(q.velocity).x, -0.9f);

    ps->Clear();
    ps->shape = ParticleShape::Sphere;
    ps->radius = 2;
    ps->Emit(50);
    for (const Particle& q : ps->particles()) {
        EXPECT_LE(glm::distance(q.position, Vec3(10, 0, 0)), 2 + 1e-4f);
        EXPECT_GE(glm::dot(q.position - Vec3(10, 0, 0), q.velocity), -1e-4f) << "moving outwards";
    }
}

TEST_F(ParticleSystemTest, ParticlesDrawFromTheirOwnStreamAndSeedingRepeatsThem) {
    auto drawsOfTheRules = [](int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) out.push_back(Random::Range(0, 1000000));
        return out;
    };
    auto positions = [](ParticleSystem& ps) {
        std::vector<Vec3> out;
        for (const Particle& p : ps.particles()) out.push_back(p.position);
        return out;
    };
    auto* ps = burstEffect(w, "fx", 0, 1.0f);
    ps->shape = ParticleShape::Sphere;
    ps->radius = 1;

    Random::seed(3);
    const std::vector<int> quiet = drawsOfTheRules(5);
    Random::seed(3);
    ps->Emit(200);
    const std::vector<Vec3> first = positions(*ps);
    EXPECT_EQ(drawsOfTheRules(5), quiet) << "two hundred particles left the game's draws as they were";

    ps->Clear();
    Random::seed(3);
    ps->Emit(200);
    EXPECT_EQ(positions(*ps), first) << "the same seed, the same particles";
    ps->Clear();
    ps->Emit(200);
    EXPECT_NE(positions(*ps), first) << "the stream moves on";

    // Spread over the whole ball: every octant gets its share of 200 uniform points.
    int octants[8] = {};
    for (const Vec3& p : first) ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
    for (int n : octants) EXPECT_GT(n, 10);
}

TEST_F(ParticleSystemTest, APausedWorldHoldsEveryParticleWhereItIs) {
    auto* ps = w.CreateGameObject("aura")->AddComponent<ParticleSystem>();
    ps->loop = true;
    ps->rateOverTime = 40;
    ps->startLifetime = 1.0f;
    ps->startSpeed = 2.0f;
    run(w, 0.5f);
    const std::vector<Particle> before = ps->particles();
    ASSERT_GT(before.size(), 5u);

    w.setPaused(true);
    for (int i = 0; i < 60; ++i) w.step(kDt);  // three seconds: three lifetimes over
    const std::vector<Particle>& held = ps->particles();
    ASSERT_EQ(held.size(), before.size()) << "none dies, none is born";
    for (size_t i = 0; i < held.size(); ++i) {
        EXPECT_EQ(held[i].position, before[i].position) << i;
        EXPECT_EQ(held[i].age, before[i].age) << i;
    }

    w.setPaused(false);
    w.step(kDt);
    ASSERT_FALSE(ps->particles().empty());
    EXPECT_NE(ps->particles().front().position, before.front().position) << "and they move on";
    EXPECT_GT(ps->particles().front().age, before.front().age);
}

TEST_F(ParticleSystemTest, ParticlesStartWhereTheEmittersWorldMatrixPutsThemUpAnyTree) {
    // The same draws (the same seed) from an emitter at the origin give the particles' local
    // starts; under a moved, scaled and then turned tree each must start at the world matrix's
    // image of its local start, moving along the tree's turn. Unturned trees take a shortcut
    // that must give the same numbers to the last bit.
    auto emitFrom = [&](GameObject* o) {
        auto* ps = o->GetComponent<ParticleSystem>();
        if (!ps) {
            ps = o->AddComponent<ParticleSystem>();
            ps->playOnAwake = false;
            ps->shape = ParticleShape::Sphere;
            ps->radius = 1.3f;
            ps->startSpeed = 3;
        }
        ps->Clear();
        Random::seed(11);
        ps->Emit(20);
        return ps->particles();
    };
    const std::vector<Particle> local = emitFrom(w.CreateGameObject("origin"));
    GameObject* root = w.CreateGameObject("root");
    GameObject* mid = w.CreateGameObject("mid", root);
    GameObject* fx = w.CreateGameObject("fx", mid);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool exact;
    };
    const std::vector<Step> steps{
        {"moved and scaled, unturned", [&] {
             root->transform().setLocalPosition({0.1f, -3.3f, 7.7f});
             mid->transform().setLocalScale({0.7f, -1.9f, 2.3f});
             fx->transform().setLocalPosition({1.1f, 0.3f, -0.2f});
         }, true},
        {"a parent moved again", [&] { mid->transform().setLocalPosition({4, 5, 6}); }, true},
        {"the root turned", [&] { root->transform().setLocalEulerAngles({0, 90, 0}); }, false},
        {"the emitter turned, the root back", [&] {
             root->transform().setLocalRotation(Quat(1, 0, 0, 0));
             fx->transform().setLocalEulerAngles({30, 0, 0});
         }, false},
        {"the emitter back", [&] { fx->transform().setLocalRotation(Quat(1, 0, 0, 0)); }, true},
    };
    for (const Step& s : steps) {
        s.change();
        const std::vector<Particle> got = emitFrom(fx);
        ASSERT_EQ(got.size(), local.size()) << s.what;
        const Mat4 world = fx->transform().localToWorldMatrix();
        const Quat turn = fx->transform().rotation();
        for (size_t i = 0; i < got.size(); ++i) {
            const Vec3 wantPosition(world * Vec4(local[i].position, 1.0f));
            const Vec3 wantVelocity = turn * local[i].velocity;
            if (s.exact) {
                EXPECT_EQ(got[i].position, wantPosition) << s.what << ", particle " << i;
                EXPECT_EQ(got[i].velocity, wantVelocity) << s.what << ", particle " << i;
            } else {
                EXPECT_LT(glm::distance(got[i].position, wantPosition), 1e-4f) << s.what << ", particle " << i;
                EXPECT_LT(glm::distance(got[i].velocity, wantVelocity), 1e-4f) << s.what << ", particle " << i;
            }
        }
    }
}

TEST_F(ParticleSystemTest, AStepMovesEachParticleByItsGravityAndDragAndDropsTheDeadInOrder) {
    // Each kind of system, falling or not and dragged or not, steps its particles by the same
    // rule: velocity plus gravity x dt, then times 1 - drag x dt, then position plus velocity x dt.
    // Five particles start 1 m apart along x at 2 m/s up; in this step the second one dies and
    // so does the last, whose age reaches its lifetime exactly.
    struct Case {
        const char* what;
        Vec3 gravity;
        float drag;
        float vy;  // the velocity after a step of 0.5 s, worked out by hand
    };
    const Case cases[] = {
        {"neither", {0, 0, 0}, 0, 2},
        {"gravity", {0, -4, 0}, 0, 0},        // 2 - 4 x 0.5
        {"drag", {0, 0, 0}, 1, 1},            // 2 x (1 - 1 x 0.5)
        {"both", {0, -2, 0}, 1, 0.5f},        // (2 - 2 x 0.5) x 0.5
        {"drag past a stop", {0, 0, 0}, 4, 0},  // 1 - 4 x 0.5 is below 0: held at 0
    };
    for (const Case& c : cases) {
        GameObject* go = w.CreateGameObject(c.what);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->Stop();  // nothing emitted by the step: it only moves what is there
        ps->gravity = c.gravity;
        ps->drag = c.drag;
        // A cone without width: every particle leaves straight up from the emitter.
        ps->shape = ParticleShape::Cone;
        ps->radius = 0;
        ps->angle = 0;
        ps->startSpeed = 2;
        for (int i = 0; i < 5; ++i) {
            go->transform().setLocalPosition(Vec3(float(i), 0, 0));
            ps->startLifetime = i == 1 ? 0.25f : i == 4 ? 0.5f : 10.0f;
            ps->Emit(1);
        }
        ASSERT_EQ(ps->particleCount(), 5) << c.what;
        ps->Simulate(0.5f);
        ASSERT_EQ(ps->particleCount(), 3) << c.what;
        const float xs[] = {0, 2, 3};
        for (int i = 0; i < 3; ++i) {
            const Particle& p = ps->particles()[size_t(i)];
            EXPECT_EQ(p.position.x, xs[i]) << c.what << ": the living keep their order";
            EXPECT_FLOAT_EQ(p.velocity.y, c.vy) << c.what;
            EXPECT_FLOAT_EQ(p.position.y, c.vy * 0.5f) << c.what;
            EXPECT_FLOAT_EQ(p.age, 0.5f) << c.what;
        }
    }
}

namespace {
// The step as it was first written, over whole particles one at a time: age, drop the dead in
// order, then velocity plus gravity x dt, times 1 - drag x dt (never below 0), position plus
// velocity x dt.
void referenceStep(std::vector<Particle>& particles, float dt, Vec3 gravity, float drag) {
    const Vec3 dv = gravity * dt;
    const float keep = std::max(0.0f, 1 - drag * dt);
    std::vector<Particle> living;
    for (Particle p : particles) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        if (gravity != Vec3(0)) p.velocity += dv;
        if (drag > 0) p.velocity *= keep;
        p.position += p.velocity * dt;
        living.push_back(p);
    }
    particles = living;
}

// Every number of a particle as its bits: the step must give the very same floats.
std::vector<std::uint32_t> bitsOf(const Particle& p) {
    const float values[] = {p.position.x, p.position.y, p.position.z, p.velocity.x, p.velocity.y,
                            p.velocity.z, p.age, p.lifetime, p.size, p.rotation,
                            p.color.r, p.color.g, p.color.b, p.color.a};
    std::vector<std::uint32_t> out;
    for (float v : values) out.push_back(std::bit_cast<std::uint32_t>(v));
    return out;
}
}  // namespace

TEST_F(ParticleSystemTest, TheStepGivesTheNumbersOfOneParticleAtATimeToTheLastBit) {
    // A busy looping system (a rate, bursts, short and mixed lives, the cap reached now and
    // then, a quieter spell) stepped over frames of mixed lengths; after each step the living
    // must be the reference step's, in its order and to the last bit, and the newly emitted
    // come after them. However many bursts, cycles and the rate owe in a frame, its newborns
    // are one batch: what a twin emitter at the same place makes with one Emit of as many from
    // the same draws, bit for bit and in order, using up as many draws.
    struct Case {
        const char* what;
        Vec3 gravity;
        float drag;
        ParticleShape shape;
    };
    const Case cases[] = {
        {"neither", {0, 0, 0}, 0, ParticleShape::Sphere},
        // Straight up and down from a disc (speeds of both signs): the speeds across are zeros
        // of either sign, which a step that adds nothing must leave as they are.
        {"neither, zeros of both signs", {0, 0, 0}, 0, ParticleShape::Cone},
        {"gravity", {0, -9.8f, 0}, 0, ParticleShape::Sphere},
        {"gravity along z alone", {0, 0, 3.5f}, 0, ParticleShape::Sphere},
        {"drag", {0, 0, 0}, 1.5f, ParticleShape::Sphere},
        {"both, gravity along every axis", {0.3f, -4.1f, 1.7f}, 0.7f, ParticleShape::Sphere},
        {"drag past a stop", {0, -2, 0}, 80, ParticleShape::Sphere},
    };
    const float frames[] = {1.0f / 60, 1.0f / 30, 0.004f, 0.0f, 1.0f / 60, 0.11f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World local;
        auto emitter = [&](const char* name) {
            GameObject* go = local.CreateGameObject(name);
            go->transform().setPosition({1.5f, 2, -3});
            auto* ps = go->AddComponent<ParticleSystem>();
            ps->playOnAwake = false;
            ps->loop = true;
            ps->duration = 1.1f;
            ps->rateOverTime = 90;
            ps->bursts = {{0.0f, 7}, {0.3f, 13, 4, 0.25f}};
            ps->shape = c.shape;
            ps->angle = 0;
            ps->radius = 0.5f;
            ps->startSpeed = {-2, 6};
            ps->startLifetime = {0.05f, 0.6f};
            ps->startSize = {0.1f, 0.4f};
            ps->startRotation = {0, 360};
            ps->randomBetweenColors = true;
            ps->startColor2 = Color(1, 0.2f, 0.1f, 0.5f);
            ps->maxParticles = 50;
            ps->gravity = c.gravity;
            ps->drag = c.drag;
            return ps;
        };
        ParticleSystem* ps = emitter("fx");
        ParticleSystem* twin = emitter("twin");
        ps->Play();
        int deaths = 0, largest = 0, framesAcrossATurn = 0;
        for (int f = 0; f < 480; ++f) {
            if (f == 100) ps->rateOverTime = 15;  // a quieter spell: a few alive at a time
            if (f == 250) {
                ps->Clear();  // cleared in the middle of a run, which goes on
                ps->rateOverTime = 90;
            }
            if (f == 330) ps->Stop();   // all die out...
            if (f == 400) {             // ...and a new run starts
                EXPECT_EQ(ps->particleCount(), 0) << "all died out after Stop";
                ps->Play();
            }
            std::vector<Particle> want = ps->particles();
            const float dt = frames[f % std::size(frames)];
            const float runBefore = ps->time();
            Random::seed(std::uint64_t(1000 + f));
            ps->Simulate(dt);
            const std::uint64_t drawAfter = Random::lookBits();
            const size_t before = want.size();
            referenceStep(want, dt, c.gravity, c.drag);
            deaths += int(before - want.size());
            const std::vector<Particle>& got = ps->particles();
            ASSERT_GE(got.size(), want.size()) << "frame " << f;
            largest = std::max(largest, int(got.size()));
            if (!ps->isPlaying()) {
                ASSERT_EQ(got.size(), want.size()) << "frame " << f << ": stopped, none is born";
            }
            for (size_t i = 0; i < want.size(); ++i)
                ASSERT_EQ(bitsOf(got[i]), bitsOf(want[i])) << "frame " << f << ", particle " << i;
            for (size_t i = want.size(); i < got.size(); ++i)
                ASSERT_EQ(got[i].age, 0.0f) << "frame " << f << ", particle " << i << " is newly born";
            const size_t born = got.size() - want.size();
            twin->Clear();
            Random::seed(std::uint64_t(1000 + f));
            twin->Emit(int(born));
            ASSERT_EQ(Random::lookBits(), drawAfter) << "frame " << f << ": as many draws as one batch of " << born;
            ASSERT_EQ(size_t(twin->particleCount()), born) << "frame " << f;
            for (size_t i = 0; i < born; ++i)
                ASSERT_EQ(bitsOf(got[want.size() + i]), bitsOf(twin->particles()[i])) << "frame " << f << ", newborn " << i;
            // A frame across a cycle's turn owes the rate's share of two cycles and a burst.
            if (born > 0 && std::floor(ps->time() / 1.1f) > std::floor(runBefore / 1.1f)) ++framesAcrossATurn;
            // Each colour is one pick between the two start colours, whatever moved it about:
            // green falls by 0.8 and alpha by 0.5 over the same step from white.
            for (size_t i = 0; i < got.size(); ++i) {
                const Color k = got[i].color;
                ASSERT_NEAR(k.a, 1 - 0.5f * (1 - k.g) / 0.8f, 1e-5f) << "frame " << f << ", particle " << i;
            }
        }
        EXPECT_GT(deaths, 500) << "the step dropped many, first, last and between the living";
        EXPECT_EQ(largest, 50) << "the cap was reached";
        EXPECT_GT(ps->particleCount(), 0) << "the new run emits";
        EXPECT_GT(framesAcrossATurn, 5) << "frames that owed parts of two cycles";
    }
}

TEST_F(ParticleSystemTest, EachFrameOfARateEmitsWhatTheRunSoFarOwes) {
    // Rate r over the run's first t seconds owes floor(r x t) particles, counted afresh from the
    // run's start every frame, whatever the frames' lengths; a rate changed halfway owes from
    // then on what the new rate owes between the frame's ends. Quarter seconds at 4 a second
    // land exactly on whole counts.
    World local;
    auto* ps = local.CreateGameObject("fx")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 100;
    ps->startLifetime = 1000.0f;
    ps->maxParticles = 100000;
    const float frames[] = {0.25f, 1.0f / 60, 0.25f, 0.004f, 0.5f, 1.0f / 30, 0.0f, 0.25f};
    struct Stage {
        float rate;
        int frames;
    };
    const Stage stages[] = {{4, 40}, {7.3f, 40}, {4, 40}, {0.5f, 40}, {60, 40}};
    ps->rateOverTime = stages[0].rate;
    ps->Play();
    float time = 0;
    int f = 0;
    for (const Stage& s : stages) {
        ps->rateOverTime = s.rate;
        for (int i = 0; i < s.frames; ++i, ++f) {
            const float dt = frames[f % std::size(frames)];
            const float before = time;
            time += dt;
            const int owed = int(std::floor(s.rate * time)) - int(std::floor(s.rate * before));
            const int had = ps->particleCount();
            ps->Simulate(dt);
            ASSERT_EQ(ps->particleCount() - had, owed) << "rate " << s.rate << ", frame " << f << " ending at " << time;
        }
    }
    EXPECT_GT(ps->particleCount(), 400) << "every stage emitted";
}
