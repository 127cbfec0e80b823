/*
 * Checks coroutines that components start and the world resumes frame by frame. The routines below
 * write to logs, frame lists or counters owned by the test, which steps the world by fixed amounts
 * and compares the result. Waits for time, for a condition, for the next frame and for a nested
 * routine are covered first, then exceptions, and then the ways a routine is stopped. FrameGuard
 * counts destroyed coroutine frames, so the stopping tests can also show that nothing is leaked.
 * What a routine points to must outlive it, and that decides the order in which the tests declare
 * their locals.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineSystem.h"

using namespace eng;

namespace {

// Counts coroutine frames that were destroyed with this local still alive.
struct FrameGuard {
    // Points outside the coroutine, as the count has to be readable after the frame holding this
    // guard is gone.
    int* destroyed;
    ~FrameGuard() { ++*destroyed; }
};

// Needs no behaviour of its own; it only gives a routine a component to belong to.
struct Host : Behaviour {};

long long frameOf(World& w) { return w.time().frameCount; }

// Parameters are copied into the coroutine's frame, but what they point to is not, so the world
// and the result must outlive the wait. The result is written only on resuming, so a caller's -1
// means it is still waiting.
Routine waitSecondsThenRecord(World* w, float seconds, long long* resumedIn) {
    co_await WaitSeconds{seconds};
    *resumedIn = frameOf(*w);
}

Routine twoSteps(std::vector<std::string>* log) {
    log->push_back("a");
    co_await NextFrame{};
    log->push_back("b");
}

// It waits before it records, so a routine started ahead of the first step gives 1 as its first
// frame.
Routine recordFrames(World* w, std::vector<long long>* frames, int count) {
    for (int i = 0; i < count; ++i) {
        co_await NextFrame{};
        frames->push_back(frameOf(*w));
    }
}

Routine immediate(std::vector<std::string>* log) {
    log->push_back("ran");
    // Without a wait in the body, this co_return is what makes the function a coroutine.
    co_return;
}

// The guard is made before the wait, so it is counted whether the routine finishes or is stopped
// halfway. With steps of 0.1, a wait of 0.15 is still open after one step and ends in the second,
// which gives the tests one frame in which to stop it.
Routine guardedWait(int* destroyed, std::vector<std::string>* log) {
    FrameGuard guard{destroyed};
    log->push_back("before");
    co_await WaitSeconds{0.15f};
    log->push_back("after");
}

// Sorts warnings and errors into separate lists and drops the other levels. The sink holds a
// pointer to this object, so it must not move before the destructor puts the previous sink back.
struct CaptureLog {
    std::vector<std::string> warnings, errors;
    Debug::Sink previous;
    CaptureLog() {
        previous = Debug::setSink([this](LogLevel level, std::string_view m) {
            if (level == LogLevel::Warning) warnings.emplace_back(m);
            if (level == LogLevel::Error) errors.emplace_back(m);
        });
    }
    ~CaptureLog() { Debug::setSink(previous); }
};

}  // namespace

TEST(Routine, RunsAtOnceUpToItsFirstWaitAndResumesNextFrame) {
    World w;
    std::vector<std::string> log;
    Host* h = w.CreateGameObject("o")->AddComponent<Host>();
    RoutineHandle handle = h->StartCoroutine(twoSteps(&log));
    // The first half ran inside StartCoroutine, before any step.
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_TRUE(handle.running());
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(handle.running());
}

TEST(Routine, ARoutineThatNeverWaitsFinishesInsideStartCoroutine) {
    World w;
    std::vector<std::string> log;
    Host* h = w.CreateGameObject("o")->AddComponent<Host>();
    RoutineHandle handle = h->StartCoroutine(immediate(&log));
    EXPECT_EQ(log, std::vector<std::string>{"ran"});
    EXPECT_FALSE(handle.running());
    // A handle that was never given a routine may be asked too and says it is not running.
    EXPECT_FALSE(RoutineHandle{}.running());
}

TEST(Routine, WaitSecondsResumesInTheFirstFrameThatReachesTheWait) {
    struct Case {
        float dt;
        float seconds;
        long long frame;  // frame that resumes it, started before frame 1
    };
    // Steps of 0.1 first reach 0.35 in the fourth frame and 0.3 in the third. The run of 500 steps
    // of 0.02 checks that rounding does not build up to an extra frame. A wait of zero or less
    // still gives up the current frame and resumes in frame 1.
    const Case cases[] = {
        {0.1f, 0.35f, 4}, {0.1f, 0.3f, 3},       {1.0f / 60, 1.0f, 60}, {0.02f, 1.0f, 50},
        {0.02f, 10.0f, 500}, {0.1f, 0.0f, 1}, {0.1f, -1.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " wait " + std::to_string(c.seconds));
        World w;
        Host* h = w.CreateGameObject("o")->AddComponent<Host>();
        long long resumed = -1;
        h->StartCoroutine(waitSecondsThenRecord(&w, c.seconds, &resumed));
        // Stops at the first resumption; the limit of 1000 frames is twice the longest case and
        // ends the loop if the routine never resumes.
        for (int i = 0; i < 1000 && resumed < 0; ++i) w.step(c.dt);
        EXPECT_EQ(resumed, c.frame);
    }
}

TEST(Routine, WaitSecondsCountsOnlyTheFramesAfterItBeganWithTheirOwnDeltaTimes) {
    World w;
    struct Starter : Behaviour {
        long long* resumed;
        void Update() override {
            // Starting from Update puts the beginning of the wait inside a frame, where that
            // frame's own delta time could be counted by mistake.
            if (world().time().frameCount == 2) StartCoroutine(waitSecondsThenRecord(&world(), 0.4f, resumed));
        }
    };
    long long resumed = -1;
    // The pointer is set after AddComponent but before the first step, and Update does not read it
    // until frame 2.
    w.CreateGameObject("o")->AddComponent<Starter>()->resumed = &resumed;
    // Frame 2 starts the wait; it does not count. 0.05 + 0.3 < 0.4 <= 0.05 + 0.3 + 0.1.
    const float dts[] = {0.1f, 0.3f, 0.05f, 0.3f, 0.1f, 0.1f};
    for (float dt : dts) w.step(dt);
    // Had frame 2's 0.3 been counted, the sum would have been 0.65 in frame 4 and the routine
    // would have resumed a frame early.
    EXPECT_EQ(resumed, 5);
}

TEST(Routine, WaitUntilGoesOnAtOnceWhenTheConditionAlreadyHolds) {
    World w;
    std::vector<std::string> log;
    Host* h = w.CreateGameObject("o")->AddComponent<Host>();
    // The log is passed as a parameter because parameters are copied into the coroutine's frame,
    // while captures stay in the lambda object and are lost with it.
    auto r = [](std::vector<std::string>* log) -> Routine {
        co_await WaitUntil{[] { return true; }};
        log->push_back("went on");
    };
    RoutineHandle handle = h->StartCoroutine(r(&log));
    EXPECT_EQ(log, std::vector<std::string>{"went on"});
    // There was no step in between, so a condition that already holds costs no frame.
    EXPECT_FALSE(handle.running());
}

TEST(Routine, WaitUntilTestsOnceAFrameAfterTheUpdatesAndResumesTheFrameItHolds) {
    World w;
    struct Flipper : Behaviour {
        bool* flag;
        void Update() override {
            // The flag changes during frame 3's Update, so a test made before the updates would
            // not see it until frame 4.
            if (world().time().frameCount == 3) *flag = true;
        }
    };
    bool flag = false;
    int tests = 0;
    long long resumed = -1;
    GameObject* o = w.CreateGameObject("o");
    o->AddComponent<Flipper>()->flag = &flag;
    auto r = [](World* w, bool* flag, int* tests, long long* resumed) -> Routine {
        // This inner lambda copies the pointers, and counting inside it shows how often the
        // condition is tested.
        co_await WaitUntil{[=] {
            ++*tests;
            return *flag;
        }};
        *resumed = frameOf(*w);
    };
    o->AddComponent<Host>()->StartCoroutine(r(&w, &flag, &tests, &resumed));
    EXPECT_EQ(tests, 1);  // the test made when it was awaited
    w.step(0.1f);
    w.step(0.1f);
    // One test when it was awaited and one in each of two frames make 3.
    EXPECT_EQ(tests, 3);
    EXPECT_EQ(resumed, -1);
    w.step(0.1f);
    EXPECT_EQ(tests, 4);
    // The fourth test sees the flag set in this same frame, and the routine resumes at once and
    // not a frame later.
    EXPECT_EQ(resumed, 3);
    w.step(0.1f);
    // Once the condition has held it is not tested again.
    EXPECT_EQ(tests, 4);
}

TEST(Routine, NextFrameResumesOncePerFrame) {
    World w;
    std::vector<long long> frames;
    w.CreateGameObject("o")->AddComponent<Host>()->StartCoroutine(recordFrames(&w, &frames, 3));
    // Two more steps than the routine has waits, to show that nothing resumes after its end.
    for (int i = 0; i < 5; ++i) w.step(0.01f);
    EXPECT_EQ(frames, (std::vector<long long>{1, 2, 3}));
}

TEST(Routine, ANestedRoutineStartsAtOnceAndItsParentGoesOnTheMomentItEnds) {
    World w;
    std::vector<std::string> log;
    auto child = [](World* w, std::vector<std::string>* log) -> Routine {
        log->push_back("child " + std::to_string(frameOf(*w)));
        co_await WaitSeconds{0.2f};
        log->push_back("child done " + std::to_string(frameOf(*w)));
    };
    auto quick = [](std::vector<std::string>* log) -> Routine {
        log->push_back("quick");
        co_return;
    };
    // The copies of child and quick live in this lambda object, not in the coroutine's frame, and
    // quick is used after a wait. The lambda must therefore outlive the routine, which it does as
    // a local of the test.
    auto parent = [=](World* w, std::vector<std::string>* log) -> Routine {
        log->push_back("parent");
        co_await child(w, log);
        log->push_back("parent after child " + std::to_string(frameOf(*w)));
        co_await quick(log);
        log->push_back("parent after quick");
        co_await NextFrame{};
        log->push_back("parent end " + std::to_string(frameOf(*w)));
    };
    RoutineHandle handle = w.CreateGameObject("o")->AddComponent<Host>()->StartCoroutine(parent(&w, &log));
    // Frame 0 means before the first step: the parent ran into the child, and the child ran up to
    // its own wait.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child 0"}));
    for (int i = 0; i < 4; ++i) w.step(0.1f);
    // The child's 0.2 seconds end in frame 2 and the parent goes on in that same frame. The quick
    // child never waits, so it costs no frame, and only the parent's NextFrame moves the end on to
    // frame 3.
    EXPECT_EQ(log, (std::vector<std::string>{"parent", "child 0", "child done 2", "parent after child 2", "quick",
                                             "parent after quick", "parent end 3"}));
    EXPECT_FALSE(handle.running());
}

TEST(Routine, AnExceptionOfANestedRoutineReachesItsParent) {
    World w;
    std::vector<std::string> log;
    // It throws only after a wait, so the exception comes up while the world resumes the routine,
    // long after the parent's co_await began. It still has to arrive at that co_await.
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("broken");
    };
    auto parent = [=](std::vector<std::string>* log) -> Routine {
        try {
            co_await failing();
        } catch (const std::runtime_error& e) {
            log->push_back(std::string("caught ") + e.what());
        }
    };
    w.CreateGameObject("o")->AddComponent<Host>()->StartCoroutine(parent(&log));
    w.step(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"caught broken"});
}

TEST(Routine, AnUncaughtExceptionEndsThatRoutineWithAnErrorAndOthersGoOn) {
    CaptureLog capture;
    World w;
    std::vector<long long> frames;
    auto failing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad data");
    };
    Host* h = w.CreateGameObject("spawner")->AddComponent<Host>();
    RoutineHandle bad = h->StartCoroutine(failing());
    // Started after the failing routine on the same component, and due in the same frames, so its
    // unbroken 1, 2 shows that the error ended one routine only.
    h->StartCoroutine(recordFrames(&w, &frames, 2));
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_FALSE(bad.running());
    EXPECT_EQ(frames, (std::vector<long long>{1, 2}));
    // A single error, which names both the object and the text of the exception.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("spawner"), std::string::npos);
    EXPECT_NE(capture.errors[0].find("bad data"), std::string::npos);
}

TEST(Routine, LeavingTheActiveTreeOrBeingDestroyedStopsAllOfAnObjectsRoutines) {
    enum class Way { DeactivateSelf, DeactivateParent, DestroySelf, DestroyParent, DestroyComponent, DestroyNow };
    struct Case {
        const char* name;
        Way way;
    };
    const Case cases[] = {
        {"deactivate self", Way::DeactivateSelf},   {"deactivate parent", Way::DeactivateParent},
        {"destroy self", Way::DestroySelf},         {"destroy parent", Way::DestroyParent},
        {"destroy component", Way::DestroyComponent}, {"destroy immediately", Way::DestroyNow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the counter are declared before the world, since frames still alive when the
        // world ends write to the counter as they are destroyed.
        std::vector<std::string> log;
        int destroyed = 0;
        World w;
        GameObject* parent = w.CreateGameObject("parent");
        GameObject* child = w.CreateGameObject("child", parent);
        Host* first = child->AddComponent<Host>();
        Host* second = child->AddComponent<Host>();
        RoutineHandle a = first->StartCoroutine(guardedWait(&destroyed, &log));
        RoutineHandle b = second->StartCoroutine(guardedWait(&destroyed, &log));
        // After 0.1 of the 0.15 seconds both routines are still waiting. The next step would
        // finish them, so whatever stops them has to work before that step resumes anything.
        w.step(0.1f);
        switch (c.way) {
            case Way::DeactivateSelf: child->SetActive(false); break;
            case Way::DeactivateParent: parent->SetActive(false); break;
            case Way::DestroySelf: w.Destroy(child); break;
            case Way::DestroyParent: w.Destroy(parent); break;
            case Way::DestroyComponent: w.Destroy(first); break;
            case Way::DestroyNow: w.DestroyImmediate(child); break;
        }
        // The pending destruction already keeps the routines from resuming in this frame.
        w.step(0.1f);
        w.step(0.1f);
        EXPECT_FALSE(a.running());
        if (c.way == Way::DestroyComponent) {
            // Only the destroyed component's routine goes; its neighbour's finishes.
            EXPECT_EQ(log, (std::vector<std::string>{"before", "before", "after"}));
            // One frame went with its destroyed component and the other by finishing, so the guard
            // count is 2 here as well.
            EXPECT_EQ(destroyed, 2);
        } else {
            EXPECT_FALSE(b.running());
            EXPECT_EQ(log, (std::vector<std::string>{"before", "before"}));
            EXPECT_EQ(destroyed, 2);  // both frames were destroyed, not leaked
        }
    }
}

TEST(Routine, ReactivatingDoesNotBringAStoppedRoutineBack) {
    World w;
    std::vector<std::string> log;
    int destroyed = 0;
    GameObject* o = w.CreateGameObject("o");
    RoutineHandle h = o->AddComponent<Host>()->StartCoroutine(guardedWait(&destroyed, &log));
    o->SetActive(false);
    o->SetActive(true);
    // Three steps reach 0.3, twice the wait, so a routine that had only been paused would have
    // logged "after".
    for (int i = 0; i < 3; ++i) w.step(0.1f);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(log, std::vector<std::string>{"before"});
}

TEST(Routine, DisablingTheComponentAloneDoesNotStopItsRoutines) {
    World w;
    std::vector<std::string> log;
    int destroyed = 0;
    Host* h = w.CreateGameObject("o")->AddComponent<Host>();
    h->StartCoroutine(guardedWait(&destroyed, &log));
    // Only the component is disabled and its object stays active, so the wait still ends in the
    // second frame.
    h->setEnabled(false);
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));
}

TEST(Routine, StartingOnAnInactiveObjectWarnsAndRunsNothing) {
    CaptureLog capture;
    World w;
    std::vector<std::string> log;
    GameObject* o = w.CreateGameObject("panel");
    Host* h = o->AddComponent<Host>();
    o->SetActive(false);
    RoutineHandle handle = h->StartCoroutine(twoSteps(&log));
    w.step(0.1f);
    EXPECT_FALSE(handle.running());
    // Not even the part before the first wait ran, unlike a start on an active object.
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(capture.warnings.size(), 1u);
    EXPECT_NE(capture.warnings[0].find("panel"), std::string::npos);
}

TEST(Routine, RoutinesMayStartAndStopOthersWhileTheyRun) {
    World w;
    std::vector<std::string> log;
    int destroyed = 0;
    Host* h = w.CreateGameObject("o")->AddComponent<Host>();
    // Filled in only after the stopper has started. The stopper is given a pointer to it and reads
    // it after its first wait, by which time the handle is set.
    RoutineHandle victim;
    auto stopper = [](Host* h, RoutineHandle* victim, std::vector<std::string>* log) -> Routine {
        co_await NextFrame{};
        h->StopCoroutine(*victim);
        log->push_back("stopped it");
        h->StartCoroutine(twoSteps(log));  // runs at once, its wait begins this frame
        log->push_back("started another");
    };
    h->StartCoroutine(stopper(h, &victim, &log));
    // Started after the stopper and due in the same frame: it must not resume once stopped.
    auto waitOnce = [](int* d, std::vector<std::string>* log) -> Routine {
        FrameGuard g{d};
        co_await NextFrame{};
        log->push_back("victim resumed");
    };
    victim = h->StartCoroutine(waitOnce(&destroyed, &log));
    w.step(0.1f);
    // The new routine's "a" falls between the stopper's own entries because StartCoroutine runs it
    // up to its first wait before returning. Its "b" does not come until the next step, although
    // it was started while routines were being resumed.
    EXPECT_EQ(log, (std::vector<std::string>{"stopped it", "a", "started another"}));
    // The victim's frame was destroyed within the step that stopped it.
    EXPECT_EQ(destroyed, 1);
    w.step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"stopped it", "a", "started another", "b"}));
}

TEST(Routine, ARoutineThatStopsItselfRunsToItsNextWaitAndEndsThere) {
    enum class Way { StopSelf, StopAll, DeactivateOwnObject };
    for (Way way : {Way::StopSelf, Way::StopAll, Way::DeactivateOwnObject}) {
        SCOPED_TRACE(int(way));
        World w;
        std::vector<std::string> log;
        int destroyed = 0;
        Host* h = w.CreateGameObject("o")->AddComponent<Host>();
        RoutineHandle self;
        auto r = [](Host* h, RoutineHandle* self, Way way, int* d, std::vector<std::string>* log) -> Routine {
            FrameGuard g{d};
            co_await NextFrame{};
            // A routine cannot be destroyed while its own code is running, so each of these three
            // only marks its end. The rest of the step still runs, and the frame is destroyed at
            // the next wait.
            if (way == Way::StopSelf) h->StopCoroutine(*self);
            if (way == Way::StopAll) h->StopAllCoroutines();
            if (way == Way::DeactivateOwnObject) h->gameObject()->SetActive(false);
            log->push_back("same step");
            co_await NextFrame{};
            log->push_back("never");
        };
        // The handle is assigned when StartCoroutine returns. The routine's first wait comes
        // before it reads the handle, so it finds the finished value.
        self = h->StartCoroutine(r(h, &self, way, &destroyed, &log));
        w.step(0.1f);
        EXPECT_FALSE(self.running());
        // The frame is gone by the end of the same step, without waiting for another one.
        EXPECT_EQ(destroyed, 1);
        w.step(0.1f);
        EXPECT_EQ(log, std::vector<std::string>{"same step"});
    }
}

TEST(Routine, ARoutineThatDestroysItsOwnObjectAtOnceEndsAtItsNextWait) {
    World w;
    std::vector<std::string> log;
    // The routine is given the world and the object but not its Host, because the Host is
    // destroyed while the routine is still running.
    auto r = [](World* w, GameObject* o, std::vector<std::string>* log) -> Routine {
        co_await NextFrame{};
        w->DestroyImmediate(o);  // its owner is gone from here on
        log->push_back("went on");
        co_await WaitSeconds{1};
        log->push_back("never");
    };
    GameObject* o = w.CreateGameObject("o");
    RoutineHandle h = o->AddComponent<Host>()->StartCoroutine(r(&w, o, &log));
    w.step(0.1f);
    EXPECT_FALSE(h.running());
    // Twelve steps take 1.2 seconds, longer than the wait of 1, so the routine would have logged
    // "never" if it were still alive.
    for (int i = 0; i < 12; ++i) w.step(0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"went on"});
}

TEST(Routine, StopAllCoroutinesStopsOnlyThatComponentsRoutines) {
    World w;
    std::vector<long long> mine, theirs;
    GameObject* o = w.CreateGameObject("o");
    Host* a = o->AddComponent<Host>();
    Host* b = o->AddComponent<Host>();
    a->StartCoroutine(recordFrames(&w, &mine, 3));
    b->StartCoroutine(recordFrames(&w, &theirs, 3));
    w.step(0.1f);
    // Both routines have recorded frame 1 and want two more. Only those of a end here, even though
    // b sits on the same object.
    a->StopAllCoroutines();
    w.step(0.1f);
    EXPECT_EQ(mine, std::vector<long long>{1});
    EXPECT_EQ(theirs, (std::vector<long long>{1, 2}));
}

TEST(Routine, StopCoroutineWithAnotherComponentsHandleWarnsAndLeavesItRunning) {
    CaptureLog capture;
    World w;
    std::vector<long long> frames;
    GameObject* o = w.CreateGameObject("o");
    Host* a = o->AddComponent<Host>();
    Host* b = o->AddComponent<Host>();
    RoutineHandle h = a->StartCoroutine(recordFrames(&w, &frames, 2));
    b->StopCoroutine(h);
    // The handle belongs to a, so asking b to stop it leaves one warning and no other effect. The
    // same handle works when it is given to a.
    EXPECT_TRUE(h.running());
    EXPECT_EQ(capture.warnings.size(), 1u);
    a->StopCoroutine(h);
    EXPECT_FALSE(h.running());
}

TEST(Routine, FramesStillWaitingWhenTheWorldEndsAreDestroyed) {
    // Declared outside the block, since the world's end destroys the frames and their guards still
    // count into this.
    int destroyed = 0;
    std::vector<std::string> log;
    {
        World w;
        auto nested = [](int* d) -> Routine {
            FrameGuard g{d};
            co_await WaitSeconds{100};
        };
        auto outer = [=](int* d) -> Routine {
            FrameGuard g{d};
            co_await nested(d);
        };
        Host* h = w.CreateGameObject("o")->AddComponent<Host>();
        h->StartCoroutine(outer(&destroyed));
        h->StartCoroutine(guardedWait(&destroyed, &log));
        // At 0.1 seconds neither the wait of 100 nor the one of 0.15 is over, so all the frames
        // are still there when the block ends.
        w.step(0.1f);
        // The count covers the two routines started on the component; the nested one is not
        // counted by itself, though it has a frame too.
        EXPECT_EQ(RoutineSystem::of(w).liveCount(), 2u);
    }
    // The outer, the nested and the guarded routine each held one guard.
    EXPECT_EQ(destroyed, 3);
}

namespace {

// Starts a routine on another component when its frame is destroyed with it.
struct StartsOnTheWayOut {
    Host* other;
    std::vector<std::string>* log;
    // This runs in the middle of destroying a stopped frame, so the routine system is asked for a
    // new routine while it is still removing old ones. The other component must be alive at that
    // moment.
    ~StartsOnTheWayOut() { other->StartCoroutine(twoSteps(log)); }
};

// Ten seconds are far more than the test steps through, so the guard's destructor runs because the
// routine is stopped and not because it finishes.
Routine waitsAndStartsOnTheWayOut(Host* other, std::vector<std::string>* log) {
    StartsOnTheWayOut onTheWayOut{other, log};
    co_await WaitSeconds{10};
}

}  // namespace

// Switching an object off stops its routines among many others' (a pooled hit effect is
// switched off in a fight full of routines); a stopped frame may start routines as it goes.
TEST(Routine, SwitchingAnObjectOffStopsItsOwnRoutinesAmongOthersEvenOnesThatStartMoreAsTheyGo) {
    World w;
    std::vector<std::string> log;
    std::vector<long long> othersFrames;
    GameObject* bystander = w.CreateGameObject("bystander");
    Host* b = bystander->AddComponent<Host>();
    GameObject* effect = w.CreateGameObject("effect");
    Host* e1 = effect->AddComponent<Host>();
    Host* e2 = effect->AddComponent<Host>();
    std::vector<RoutineHandle> effects;
    // Each round starts one routine for the bystander and two for the effect, so those to be
    // stopped lie between those to be kept. Three rounds make the 9 counted below.
    for (int i = 0; i < 3; ++i) {
        b->StartCoroutine(recordFrames(&w, &othersFrames, 2));
        effects.push_back(e1->StartCoroutine(waitsAndStartsOnTheWayOut(b, &log)));
        effects.push_back(e2->StartCoroutine(recordFrames(&w, &othersFrames, 5)));
    }
    w.step(0.1f);
    ASSERT_EQ(RoutineSystem::of(w).liveCount(), 9u);
    // Drops the entries of frame 1, which came from the bystander and the effect alike. What is
    // recorded from here on can come only from frames after the effect was switched off.
    othersFrames.clear();
    effect->SetActive(false);  // outside the routines' phase: a routine started now sweeps the list
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "a"}));  // each stopped frame started one
    w.step(0.1f);
    w.step(0.1f);
    for (const RoutineHandle& h : effects) EXPECT_FALSE(h.running());
    // The bystander's three ran on to their end; the effect's gave no frame after it went off.
    EXPECT_EQ(othersFrames, (std::vector<long long>{2, 2, 2}));
    // The routines started by the stopped frames belong to the bystander, so they go on and log
    // "b" in the first step after the switch.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a", "a", "b", "b", "b"}));
}
