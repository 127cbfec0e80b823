// A world that is never drawn (a headless run) leaves out what only the picture shows and runs
// everything else as a drawn one does; every world is drawn unless told otherwise.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

namespace {

// At this step 30 frames make half a second and 40 about 0.67, which is what the particle and
// animator tests below rely on.
constexpr float kDt = 1.0f / 60.0f;

// Counts its Start and Update calls; says whether it changes only the look.
class Counted : public Behaviour {
public:
    // The flag is a plain field so that one class serves both cases. LookOnly sets it in its
    // constructor, before AddComponent can hand the component to a world that asks about it.
    bool look = false;
    int awakes = 0, enables = 0, starts = 0, updates = 0, destroys = 0;
    bool changesOnlyTheLook() const override { return look; }
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void OnDestroy() override { ++destroys; }
};

class LookOnly : public Counted {
public:
    LookOnly() { look = true; }
};

struct Frames {
    int awakes, enables, starts, updates, destroys;
    bool operator==(const Frames&) const = default;
};

// The counts run from the component's creation, not from this call, so Awake and OnEnable calls
// made by AddComponent are in the result.
Frames countsAfterFrames(World& w, Counted* c, int frames) {
    for (int i = 0; i < frames; ++i) w.step(kDt);
    return {c->awakes, c->enables, c->starts, c->updates, c->destroys};
}

TEST(UndrawnWorld, LeavesOutStartAndUpdateOfWhatOnlyChangesTheLookAndRunsTheRest) {
    struct Case {
        bool drawn;
        bool lookOnly;
        Frames expected;
    };
    // destroys stays 0 in each row because the counts are taken before the object is destroyed.
    const Case cases[] = {
        {true, false, {1, 1, 1, 5, 0}},
        {true, true, {1, 1, 1, 5, 0}},    // a drawn world runs the look too
        {false, false, {1, 1, 1, 5, 0}},  // the game's own components run in any world
        {false, true, {1, 1, 0, 0, 0}},   // woken and enabled, never started nor updated
    };
    for (const Case& c : cases) {
        World w;
        w.setDrawn(c.drawn);
        GameObject* o = w.CreateGameObject("thing");
        Counted* counted = c.lookOnly ? o->AddComponent<LookOnly>() : o->AddComponent<Counted>();
        EXPECT_EQ(countsAfterFrames(w, counted, 5), c.expected) << "drawn " << c.drawn << ", look only " << c.lookOnly;
        // Switched off and on and destroyed like any other component.
        o->SetActive(false);
        o->SetActive(true);
        // The first OnEnable came with AddComponent and the second with SetActive(true), whether
        // or not the world is drawn.
        EXPECT_EQ(counted->enables, 2);
        // Destroy takes effect during the next step, so the list of objects is read after one. The
        // component is gone by then and counted must not be used again.
        w.Destroy(o);
        w.step(kDt);
        EXPECT_EQ(w.allObjects().size(), 0u);
    }
}

TEST(UndrawnWorld, IsDrawnUnlessToldOtherwise) {
    World w;
    EXPECT_TRUE(w.drawn());
    auto* counted = w.CreateGameObject("thing")->AddComponent<LookOnly>();
    EXPECT_TRUE(counted->inDrawnWorld());
    EXPECT_EQ(countsAfterFrames(w, counted, 2).updates, 2);
    w.setDrawn(false);
    EXPECT_FALSE(w.drawn());
    EXPECT_FALSE(counted->inDrawnWorld());
    w.setDrawn(true);
    EXPECT_TRUE(counted->inDrawnWorld()) << "told again, at once";
    LookOnly loose;
    EXPECT_TRUE(loose.inDrawnWorld()) << "a component in no world";
}

// The build scope stays open until the function returns, so every field is set while the object is
// still being built.
ParticleSystem* stream(World& w) {
    World::BuildScope scope(w);
    auto* ps = w.CreateGameObject("sparks")->AddComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = 1.0f;
    // Half a second at 60 a second gives about 30 particles on top of the burst of 10, and a
    // lifetime of 2 seconds lets none expire. A count above 10 therefore needs the steady rate as
    // well as the burst.
    ps->rateOverTime = 60;
    ps->bursts = {{0.0f, 10}};
    ps->startLifetime = 2.0f;
    return ps;
}

TEST(UndrawnWorld, ParticleSystemsMakeNoParticlesAndAreDoneAtOnce) {
    World drawn;
    ParticleSystem* seen = stream(drawn);
    for (int i = 0; i < 30; ++i) drawn.step(kDt);
    EXPECT_GT(seen->particleCount(), 10) << "a drawn world's system emits";
    EXPECT_TRUE(seen->IsAlive());

    World undrawn;
    undrawn.setDrawn(false);
    ParticleSystem* unseen = stream(undrawn);
    EXPECT_FALSE(unseen->isPlaying()) << "playOnAwake plays nothing";
    for (int i = 0; i < 30; ++i) undrawn.step(kDt);
    unseen->Play();
    unseen->Emit(20);
    undrawn.step(kDt);
    EXPECT_EQ(unseen->particleCount(), 0);
    EXPECT_FALSE(unseen->IsAlive()) << "an effect waiting for its particles is done";
}

TEST(UndrawnWorld, AnimatorsChangeStateWithoutPosingTheirModels) {
    for (bool isDrawn : {true, false}) {
        World w;
        w.setDrawn(isDrawn);
        auto* anim = w.CreateGameObject("model")->AddComponent<Animator>();
        // An attack of 0.5 seconds does not loop and leads to idle. The 40 frames below last about
        // 0.67 seconds, so idle has been entered by then and, as it loops, is still current.
        anim->addState({"attack", 0.5f, false, "idle"});
        anim->addState({"idle", 1.0f, true, ""});
        anim->addTransition({"idle", "die", "change", 2});
        int posed = 0;
        anim->driver = [&posed](Animator&, float) { ++posed; };
        anim->Play("attack");
        for (int i = 0; i < 40; ++i) w.step(kDt);
        EXPECT_EQ(anim->currentState(), "idle") << "drawn " << isDrawn;
        anim->SetInteger("change", 2);
        w.step(kDt);
        EXPECT_EQ(anim->currentState(), "die") << "drawn " << isDrawn;
        // The driver runs once a step: 40 steps up to idle and one for the change to die make 41.
        // The state checks above hold in both worlds, so only the posing is left out.
        EXPECT_EQ(posed, isDrawn ? 41 : 0);
    }
}

}  // namespace
