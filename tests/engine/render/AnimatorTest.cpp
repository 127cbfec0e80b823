/*
 * Checks the animator's clock and its state machine: which state is current, how far it has run
 * and what moves it on. Some tests drive it by hand through Play() and Advance(), while the speed
 * test steps a World so that the animator is updated as part of a frame. Transitions fire on
 * integer parameters, and a state that plays once can name its successor. Expected times follow
 * from the state lengths given in each test.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Animator.h"

using namespace eng;

TEST(Animator, PlaySwitchesStatesAndKeepsTime) {
    World w;
    auto* a = w.CreateGameObject("model")->AddComponent<Animator>();
    // The values are the state's name, its length in seconds, whether it loops, and the state that
    // follows when it ends, empty for none.
    a->addState({"run", 0.5f, true, ""});
    a->addState({"BoxOpen", 2.0f, false, ""});
    EXPECT_EQ(a->currentState(), "");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0);

    a->Play("run");
    EXPECT_EQ(a->currentState(), "run");
    // 0.75 s of a 0.5 s state is 1.5 lengths. normalizedTime() keeps the whole loops, and phase()
    // gives only the fraction, 0.5.
    a->Advance(0.75f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.5f) << "a loop keeps counting";
    EXPECT_FLOAT_EQ(a->phase(), 0.5f);
    a->Play("run");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.5f) << "playing the current state again changes nothing";
    a->Play("run", 0, 0.0f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0) << "from its start when a time is given";

    a->Play("BoxOpen");
    a->Advance(1.0f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    // 6 s have now passed in a 2 s state that does not loop, so the time is held at 1 instead of
    // reaching 3.
    a->Advance(5.0f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f) << "played once, it holds its end";
    a->Play("BoxOpen", 0, 0.0f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f) << "replayed from the start";

    a->Play("main");  // not declared: a looping state of one second
    a->Advance(2.5f);
    EXPECT_EQ(a->currentState(), "main");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 2.5f);
}

TEST(Animator, SpeedScalesTimeAndTheDriverSeesIt) {
    World w;
    auto* a = w.CreateGameObject("player")->AddComponent<Animator>();
    a->addState({"attack0", 1.0f, true, ""});
    std::vector<float> seen;
    // The driver is handed the animator itself and the time step after scaling by speed: 0.1 s at
    // speed 1.3 arrives as 0.13, and two frames add up to 0.26 of a one-second state.
    a->driver = [&](Animator& self, float dt) {
        seen.push_back(dt);
        EXPECT_EQ(&self, a);
    };
    a->Play("attack0");
    a->speed = 1.3f;
    w.step(0.1f);  // Start and Update run in the first frame
    w.step(0.1f);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1], 0.13f, 1e-6f);
    EXPECT_NEAR(a->normalizedTime(), 0.26f, 1e-5f);
    a->speed = 0;
    w.step(0.1f);
    EXPECT_NEAR(a->normalizedTime(), 0.26f, 1e-5f) << "stopped";
}

TEST(Animator, IntegerParametersDriveTransitions) {
    World w;
    auto* a = w.CreateGameObject("boss")->AddComponent<Animator>();
    a->addState({"roar", 1.0f, true, ""});
    a->addState({"fight", 1.0f, true, ""});
    a->addState({"die", 1.5f, false, ""});
    // A transition gives its source state, its target, the parameter and the value it must equal.
    // An empty source matches whatever state is current.
    a->addTransition({"", "fight", "change", 1});
    a->addTransition({"fight", "die", "change", 2});
    a->Play("roar");
    EXPECT_EQ(a->GetInteger("change"), 0) << "never set";

    a->SetInteger("change", 1);
    EXPECT_EQ(a->currentState(), "fight");
    EXPECT_EQ(a->GetInteger("change"), 1);
    // The any-state transition still holds while its own target is current. Taking it again would
    // restart "fight" on every update, which the unchanged count rules out.
    const int changes = a->stateChanges();
    a->Advance(0.5f);
    EXPECT_EQ(a->stateChanges(), changes) << "a satisfied transition does not re-enter its state";
    a->SetInteger("change", 2);
    EXPECT_EQ(a->currentState(), "die");
    a->SetInteger("change", 1);
    EXPECT_EQ(a->currentState(), "fight") << "the any-state transition applies from die too";

    // A transition bound to a source state waits for it.
    auto* b = w.CreateGameObject("other")->AddComponent<Animator>();
    b->addTransition({"fight", "die", "change", 2});
    // b has no declared states, only a transition; states can be played and left by name alone.
    b->Play("roar");
    b->SetInteger("change", 2);
    EXPECT_EQ(b->currentState(), "roar");
    b->Play("fight");
    // The parameter already held 2 before "fight" was entered, so no new SetInteger is needed,
    // only an update.
    b->Advance(0.01f);
    EXPECT_EQ(b->currentState(), "die");

    a->SetFloat("blend", 0.5f);
    a->SetBool("open", true);
    EXPECT_FLOAT_EQ(a->GetFloat("blend"), 0.5f);
    EXPECT_TRUE(a->GetBool("open"));
    EXPECT_FALSE(a->GetBool("closed"));
    EXPECT_FLOAT_EQ(a->GetFloat("none"), 0.0f);
}

TEST(Animator, AStatePlayedOnceMovesOnToItsNext) {
    World w;
    auto* a = w.CreateGameObject("chest")->AddComponent<Animator>();
    a->addState({"BoxOpen", 1.0f, false, "idleOpen"});
    a->addState({"idleOpen", 2.0f, true, ""});
    a->Play("BoxOpen");
    a->Advance(0.9f);
    EXPECT_EQ(a->currentState(), "BoxOpen");
    // 0.9 + 0.3 = 1.2 s, which is 0.2 s past the end of the 1 s state, and the next state starts
    // with those 0.2 s.
    a->Advance(0.3f);
    EXPECT_EQ(a->currentState(), "idleOpen");
    EXPECT_NEAR(a->stateTime(), 0.2f, 1e-5f) << "the time past the end carries over";
}
