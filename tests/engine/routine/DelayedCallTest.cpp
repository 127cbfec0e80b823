/*
 * Checks calls that a component schedules by name with Invoke to run after a delay in world time.
 * Caller registers a few methods that write their name and frame number into a log, and a test
 * schedules or cancels some, steps the world by fixed amounts and compares the whole log. The log
 * therefore shows which calls ran, in which frame and in what order. Frames are counted from 1, so
 * anything done before the first step comes ahead of frame 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/DelayedCallSystem.h"

using namespace eng;

namespace {

// Registers a few methods that record when they ran.
struct Caller : Behaviour {
    std::vector<std::string>* log = nullptr;
    std::string tag;
    // Each method logs tag, name and frame, such as "p.fire@1"; the tag tells callers apart when
    // they share a log. The lambdas keep the name as a pointer, which holds because the names are
    // literals, and the log must outlive the component.
    Caller(std::vector<std::string>* l, std::string t = "") : log(l), tag(std::move(t)) {
        for (const char* name : {"fire", "open", "close"})
            registerMethod(name, [this, name] {
                log->push_back(tag + name + "@" + std::to_string(world().time().frameCount));
            });
    }
    using Behaviour::registerMethod;
};

// Takes over the log sink for its lifetime and keeps warnings only, dropping other levels. The
// lambda holds this, so the object must stay where it was made until its destructor puts the
// previous sink back.
struct CaptureWarnings {
    std::vector<std::string> lines;
    Debug::Sink previous;
    CaptureWarnings() {
        previous = Debug::setSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Warning) lines.emplace_back(m);
        });
    }
    ~CaptureWarnings() { Debug::setSink(previous); }
};

}  // namespace

TEST(DelayedCall, RunsInTheFirstFrameWhoseTimeReachesTheDelay) {
    struct Case {
        float dt;
        float delay;
        long long frame;
    };
    // With steps of 0.1 the time reads 0.1, 0.2, 0.3, so a delay of 0.25 is reached in frame 3. A
    // negative delay acts as none and still waits for frame 1. Where the delay is an exact
    // multiple, as in 50 steps of 0.02, rounding in the summed steps must not cost a frame more.
    const Case cases[] = {
        {0.1f, 0.0f, 1}, {0.1f, -2.0f, 1}, {0.1f, 0.25f, 3}, {0.1f, 0.3f, 3}, {0.02f, 1.0f, 50}, {0.25f, 2.0f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " delay " + std::to_string(c.delay));
        std::vector<std::string> log;
        World w;
        Caller* caller = w.CreateGameObject("o")->AddComponent<Caller>(&log);
        caller->Invoke("fire", c.delay);
        EXPECT_TRUE(caller->IsInvoking("fire"));
        // The loop ends with the first entry. The limit of 100 frames lies well beyond the longest
        // case, 50, and keeps a call that never runs from hanging the test.
        for (int i = 0; i < 100 && log.empty(); ++i) w.step(c.dt);
        EXPECT_EQ(log, std::vector<std::string>{"fire@" + std::to_string(c.frame)});
        EXPECT_FALSE(caller->IsInvoking("fire"));
    }
}

TEST(DelayedCall, ACallWithNoDelayMadeDuringAFrameRunsInTheNextFramesDelayedPhase) {
    std::vector<std::string> log;
    World w;
    struct Updater : Caller {
        using Caller::Caller;
        void Update() override {
            log->push_back("update@" + std::to_string(world().time().frameCount));
            // The call is made in frame 1's Update and must not run in that frame. In frame 2 the
            // log shows Update first and the call after it.
            if (world().time().frameCount == 1) Invoke("fire", 0);
        }
    };
    w.CreateGameObject("o")->AddComponent<Updater>(&log);
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"update@1", "update@2", "fire@2"}));
}

TEST(DelayedCall, CallsDueInOneFrameRunByDueTimeThenByTheOrderMade) {
    std::vector<std::string> log;
    World w;
    Caller* caller = w.CreateGameObject("o")->AddComponent<Caller>(&log);
    Caller* other = w.CreateGameObject("p")->AddComponent<Caller>(&log, "p.");
    caller->Invoke("close", 0.3f);
    caller->Invoke("open", 0.1f);
    other->Invoke("fire", 0.1f);
    caller->Invoke("fire", 0.2f);
    // One step of 0.3 makes all four calls due together. Due time sorts them first; open and
    // p.fire share 0.1, so the order in which they were made decides between those two.
    w.step(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"open@1", "p.fire@1", "fire@1", "close@1"}));
}

TEST(DelayedCall, CancelByNameCancelsEveryPendingCallOfThatNameOnly) {
    std::vector<std::string> log;
    World w;
    GameObject* o = w.CreateGameObject("o");
    Caller* caller = o->AddComponent<Caller>(&log);
    // This second component of the same type on the same object shows that calls belong to the
    // component, not to the object or the method name.
    Caller* neighbour = o->AddComponent<Caller>(&log, "n.");
    caller->Invoke("fire", 0.1f);
    caller->Invoke("fire", 0.5f);
    caller->Invoke("open", 0.1f);
    neighbour->Invoke("fire", 0.1f);
    caller->CancelInvoke("fire");
    EXPECT_FALSE(caller->IsInvoking("fire"));
    EXPECT_TRUE(caller->IsInvoking("open"));
    EXPECT_TRUE(neighbour->IsInvoking("fire"));
    // Six steps reach 0.6, past the cancelled call at 0.5, so it would have shown in the log.
    for (int i = 0; i < 6; ++i) w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"open@1", "n.fire@1"}));
}

TEST(DelayedCall, CancelAllCancelsOnlyThatComponentsCalls) {
    std::vector<std::string> log;
    World w;
    GameObject* o = w.CreateGameObject("o");
    Caller* caller = o->AddComponent<Caller>(&log);
    Caller* neighbour = o->AddComponent<Caller>(&log, "n.");
    caller->Invoke("fire", 0.1f);
    caller->Invoke("open", 0.2f);
    neighbour->Invoke("close", 0.1f);
    caller->CancelInvoke();
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"n.close@1"});
}

TEST(DelayedCall, KeepsRunningWhileTheObjectIsInactive) {
    std::vector<std::string> log;
    World w;
    GameObject* parent = w.CreateGameObject("parent");
    Caller* caller = w.CreateGameObject("o", parent)->AddComponent<Caller>(&log);
    caller->Invoke("open", 0.2f);
    // The object goes inactive through its parent and the component is disabled as well, yet
    // neither holds the call back or delays it.
    parent->SetActive(false);
    caller->setEnabled(false);
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"open@2"});
}

TEST(DelayedCall, DestroyingTheOwnerCancelsItsCallsFromTheMomentItIsAskedFor) {
    enum class Way { Component, Object, Parent };
    for (Way way : {Way::Component, Way::Object, Way::Parent}) {
        SCOPED_TRACE(int(way));
        std::vector<std::string> log;
        World w;
        GameObject* parent = w.CreateGameObject("parent");
        GameObject* o = w.CreateGameObject("o", parent);
        Caller* caller = o->AddComponent<Caller>(&log);
        caller->Invoke("fire", 0.1f);
        caller->Invoke("open", 0.3f);
        if (way == Way::Component) w.Destroy(caller);
        if (way == Way::Object) w.Destroy(o);
        if (way == Way::Parent) w.Destroy(parent);
        w.step(0.1f);  // "fire" falls due while the destruction is pending
        // The "open" call is not due until 0.3, so a count of 0 shows that pending calls are
        // removed, not just passed over when their time comes.
        EXPECT_EQ(DelayedCallSystem::of(w).pendingCount(), 0u);
        for (int i = 0; i < 3; ++i) w.step(0.1f);
        EXPECT_TRUE(log.empty());
    }
}

TEST(DelayedCall, AnUnregisteredNameIsReportedByNameAndNothingIsScheduled) {
    // Declared before the world, so the capture is in place for the world's whole life, its
    // destruction included.
    CaptureWarnings warnings;
    std::vector<std::string> log;
    World w;
    Caller* caller = w.CreateGameObject("boss")->AddComponent<Caller>(&log);
    caller->Invoke("destoryObj", 0);
    EXPECT_FALSE(caller->IsInvoking("destoryObj"));
    w.step(0.1f);
    // Counted after a step as well, so the bad name gives one warning in all and no second one
    // when a call would have been due.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("destoryObj"), std::string::npos);
    EXPECT_NE(warnings.lines[0].find("boss"), std::string::npos);
}

TEST(DelayedCall, CallsMayScheduleCancelAndDestroyOthersWhileTheyRun) {
    std::vector<std::string> log;
    World w;
    Caller* a = w.CreateGameObject("a")->AddComponent<Caller>(&log, "a.");
    Caller* b = w.CreateGameObject("b")->AddComponent<Caller>(&log, "b.");
    Caller* c = w.CreateGameObject("c")->AddComponent<Caller>(&log, "c.");
    int repeats = 0;
    // "fire" re-invokes itself with no delay: once a frame, never twice in one pass.
    a->registerMethod("fire", [&] {
        log.push_back("a.fire@" + std::to_string(w.time().frameCount));
        // The first run cancels b's call and destroys c while both calls wait in the same pass,
        // and neither may run after that. The third run does not invoke again, so the five steps
        // give exactly three entries.
        if (++repeats == 1) {
            b->CancelInvoke("open");
            w.Destroy(c);
        }
        if (repeats < 3) a->Invoke("fire", 0);
    });
    a->Invoke("fire", 0);
    b->Invoke("open", 0);  // due in the same pass, after a's call
    c->Invoke("close", 0);
    for (int i = 0; i < 5; ++i) w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a.fire@1", "a.fire@2", "a.fire@3"}));
}
