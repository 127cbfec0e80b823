// A paused world holds every kind of game timing where it stands: a tween half way, a routine
// between two waits, one waiting frame by frame, a delayed call not yet due. Each goes on from
// there when the pause ends, as though the paused frames had never been.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

using namespace eng;

namespace {

constexpr float kDt = 0.1f;

struct Clockwork : Behaviour {
    std::vector<std::string> log;
    int framesWaited = 0;
    Clockwork() {
        registerMethod("ring", [this] { log.push_back("ring@" + std::to_string(world().time().time)); });
    }
    Routine ticks() {
        for (int i = 1; i <= 3; ++i) {
            co_await WaitSeconds{1};
            log.push_back("tick" + std::to_string(i));
        }
    }
    Routine everyFrame() {
        while (true) {
            co_await NextFrame{};
            ++framesWaited;
        }
    }
};

void steps(World& w, int n) {
    for (int i = 0; i < n; ++i) w.step(kDt);
}

}  // namespace

TEST(Pause, TweensRoutinesAndDelayedCallsStandStillAndGoOnFromWhereTheyStood) {
    World w;
    GameObject* o = w.CreateGameObject("o");
    auto* c = o->AddComponent<Clockwork>();
    DOMoveX(o->transform(), 10, 2).SetEase(Ease::Linear);
    c->StartCoroutine(c->ticks());
    c->StartCoroutine(c->everyFrame());
    c->Invoke("ring", 1.5f);

    steps(w, 10);  // 1 s
    const float x = o->transform().position().x;
    ASSERT_NEAR(x, 5, 0.01f);
    ASSERT_EQ(c->log, (std::vector<std::string>{"tick1"}));
    const int waited = c->framesWaited;

    w.setPaused(true);
    steps(w, 100);  // ten seconds paused
    EXPECT_FLOAT_EQ(o->transform().position().x, x) << "the tween holds its place";
    EXPECT_EQ(c->log, (std::vector<std::string>{"tick1"})) << "no wait runs out, no call comes due";
    EXPECT_EQ(c->framesWaited, waited) << "a routine waiting frame by frame waits too";

    w.setPaused(false);
    steps(w, 5);  // 1.5 s of game time
    EXPECT_NEAR(o->transform().position().x, 7.5f, 0.01f) << "half a second further, not ten";
    EXPECT_EQ(c->log, (std::vector<std::string>{"tick1", "ring@1.500000"}));
    steps(w, 5);
    EXPECT_NEAR(o->transform().position().x, 10, 0.01f);
    EXPECT_EQ(c->log, (std::vector<std::string>{"tick1", "ring@1.500000", "tick2"}));
    EXPECT_EQ(c->framesWaited, waited + 10);
}
