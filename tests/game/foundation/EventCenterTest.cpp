/*
 * Pins down how the event center stores, calls and removes listeners, and how the singleton base
 * creates its instance. Listeners are kept per event name in the order they were added and are
 * called in that order with a std::any payload. Removal takes a newly built listener that compares
 * equal to the stored one, so owner and handler must match. Most event tests use a center of their
 * own; the panel test goes through the shared instance.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <stdexcept>
#include <thread>

#include "engine/core/World.h"
#include "game/foundation/EventCenter.h"
#include "game/foundation/Singleton.h"

namespace {

// Several recorders write to one log, so its contents show both who was called and in which order.
// The log is only pointed to and must outlive them.
struct Recorder {
    std::vector<std::string>* log;
    std::string id;
    void onEvent(const EventInfo&) { log->push_back(id); }
    void other(const EventInfo&) { log->push_back(id + "-other"); }
};

TEST(EventListenerTest, EqualityIsByOwnerAndHandler) {
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    EXPECT_EQ(EventListener(&a, &Recorder::onEvent), EventListener(&a, &Recorder::onEvent));
    EXPECT_FALSE(EventListener(&a, &Recorder::onEvent) == EventListener(&b, &Recorder::onEvent));
    EXPECT_FALSE(EventListener(&a, &Recorder::onEvent) == EventListener(&a, &Recorder::other));
    // Two lambdas cannot be compared, so the text key stands for the handler: these two count as
    // equal although their functions are different objects.
    EXPECT_EQ(EventListener(&a, "tick", [](const EventInfo&) {}), EventListener(&a, "tick", [](const EventInfo&) {}));
    EXPECT_FALSE(EventListener(&a, "tick", [](const EventInfo&) {}) == EventListener(&a, "tock", [](const EventInfo&) {}));
    // A key never equals a member function, even when the text is that function's name.
    EXPECT_FALSE(EventListener(&a, "onEvent", [](const EventInfo&) {}) == EventListener(&a, &Recorder::onEvent));
}

TEST(EventCenterTest, SameListenerTwiceIsCalledTwiceAndOneRemovalLeavesOne) {
    EventCenter center;
    std::vector<std::string> log;
    Recorder a{&log, "a"};
    center.AddEventListener("e", EventListener(&a, &Recorder::onEvent));
    center.AddEventListener("e", EventListener(&a, &Recorder::onEvent));
    center.EventTrigger("e", std::string());
    EXPECT_EQ(log, (std::vector<std::string>{"a", "a"}));

    center.RemoveEventListener("e", EventListener(&a, &Recorder::onEvent));
    log.clear();
    center.EventTrigger("e", std::string());
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST(EventCenterTest, RemovalTakesTheLastEqualEntryAndKeepsOrder) {
    EventCenter center;
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    center.AddEventListener("e", EventListener(&a, &Recorder::onEvent));
    center.AddEventListener("e", EventListener(&b, &Recorder::onEvent));
    center.AddEventListener("e", EventListener(&a, &Recorder::onEvent));
    // The list is a, b, a. Removing the first a would leave b, a; the expected a, b shows that the
    // search runs from the end.
    center.RemoveEventListener("e", EventListener(&a, &Recorder::onEvent));
    center.EventTrigger("e");
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST(EventCenterTest, UnknownNamesAndListenersAreSilentAndEmptiedEntriesStay) {
    EventCenter center;
    std::vector<std::string> log;
    Recorder a{&log, "a"}, b{&log, "b"};
    center.EventTrigger("nobody");
    center.RemoveEventListener("nobody", EventListener(&a, &Recorder::onEvent));
    center.AddEventListener("e", EventListener(&a, &Recorder::onEvent));
    center.RemoveEventListener("e", EventListener(&b, &Recorder::onEvent));
    EXPECT_EQ(center.listenerCount("e"), 1u);
    center.RemoveEventListener("e", EventListener(&a, &Recorder::onEvent));
    // Must come before the next line, because operator[] would itself create a missing entry.
    EXPECT_EQ(center.eventDic.count("e"), 1u);
    EXPECT_TRUE(center.eventDic["e"].empty());
    // Neither triggering nor removing may add an entry for an unknown name.
    EXPECT_EQ(center.eventDic.count("nobody"), 0u);
    center.EventTrigger("e");
    EXPECT_TRUE(log.empty());
}

TEST(EventCenterTest, ChangesDuringDispatchCountFromTheNextTrigger) {
    EventCenter center;
    std::vector<std::string> log;
    int owner = 0, late = 0;
    const EventListener self(&owner, "self", [&](const EventInfo&) {
        log.push_back("self");
        // Equality looks at owner and key only, so a listener without a function is enough to
        // remove one.
        center.RemoveEventListener("e", EventListener(&owner, "self", nullptr));
        center.AddEventListener("e", EventListener(&late, "late", [&](const EventInfo&) { log.push_back("late"); }));
    });
    Recorder after{&log, "after"};
    center.AddEventListener("e", self);
    center.AddEventListener("e", EventListener(&after, &Recorder::onEvent));

    // The dispatch works on the listeners present when it started. "after" is not skipped although
    // the entry before it disappears, and "late" has to wait for the next trigger.
    center.EventTrigger("e");
    EXPECT_EQ(log, (std::vector<std::string>{"self", "after"}));
    log.clear();
    center.EventTrigger("e");
    EXPECT_EQ(log, (std::vector<std::string>{"after", "late"}));
}

TEST(EventCenterTest, PayloadReachesEveryListener) {
    EventCenter center;
    std::vector<float> seen;
    int a = 0, b = 0;
    // The cast needs the exact type that was sent. The sender passes 1.0f; a plain 1.0 would be a
    // double and make the cast throw.
    auto take = [&](const EventInfo& info) { seen.push_back(std::any_cast<float>(info)); };
    center.AddEventListener("eventCameraShakeScreen", EventListener(&a, "shake", take));
    center.AddEventListener("eventCameraShakeScreen", EventListener(&b, "shake", take));
    center.EventTrigger("eventCameraShakeScreen", 1.0f);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 1.0f}));
}

TEST(EventCenterTest, AFailingListenerStopsTheDispatchAndReachesTheSender) {
    EventCenter center;
    std::vector<std::string> log;
    int a = 0;
    Recorder later{&log, "later"};
    center.AddEventListener("e", EventListener(&a, "boom", [](const EventInfo&) { throw std::runtime_error("boom"); }));
    center.AddEventListener("e", EventListener(&later, &Recorder::onEvent));
    // The exception passes through EventTrigger to the sender, and listeners further down the list
    // are not called.
    EXPECT_THROW(center.EventTrigger("e"), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

// A panel that listens only while it is shown.
class RevivePanel : public eng::Behaviour {
public:
    int revived = 0;
    void OnEnable() override {
        EventCenter::Instance().AddEventListener("reviveSuccess", EventListener(this, &RevivePanel::reviveSuccess));
    }
    void OnDisable() override {
        // Must name the same owner and handler as OnEnable. A mismatch would be ignored silently,
        // and the panel would keep receiving events after being hidden.
        EventCenter::Instance().RemoveEventListener("reviveSuccess", EventListener(this, &RevivePanel::reviveSuccess));
    }
    void reviveSuccess(const EventInfo&) { ++revived; }
};

TEST(EventCenterTest, ADisabledPanelHearsNothing) {
    eng::World world;
    eng::GameObject* object = world.CreateGameObject("plRevive");
    auto* panel = object->AddComponent<RevivePanel>();
    // The component sits on an active object, so OnEnable has already registered it.
    EventCenter::Instance().EventTrigger("reviveSuccess", std::string());
    EXPECT_EQ(panel->revived, 1);

    object->SetActive(false);
    EXPECT_NO_THROW(EventCenter::Instance().EventTrigger("reviveSuccess", std::string()));
    EXPECT_EQ(panel->revived, 1);
    // The entry itself stays in the shared center, but with no listeners in it.
    EXPECT_EQ(EventCenter::Instance().listenerCount("reviveSuccess"), 0u);
}

struct SlowService : Singleton<SlowService> {
    static inline std::atomic<int> constructions{0};
    SlowService() {
        ++constructions;
        // Keeps the construction going long enough for the other threads to arrive while it is
        // unfinished.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
};

TEST(SingletonTest, FirstAccessFromManyThreadsMakesOneInstance) {
    constexpr int kThreads = 8;
    // Holds all eight threads until the last one is ready, so that their first accesses fall
    // together.
    std::latch start(kThreads);
    std::vector<SlowService*> seen(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            start.arrive_and_wait();
            // Each thread writes only its own slot, so the vector needs no lock; it is read after
            // all threads have joined.
            seen[size_t(i)] = &SlowService::Instance();
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(SlowService::constructions.load(), 1);
    for (SlowService* s : seen) EXPECT_EQ(s, seen[0]);
}

struct FlakyService : Singleton<FlakyService> {
    static inline int attempts = 0;
    FlakyService() {
        // Only the first attempt throws, so the second access can succeed.
        if (++attempts == 1) throw std::runtime_error("not yet");
    }
};

TEST(SingletonTest, AFailedConstructionLeavesNoInstanceAndReleasesTheLock) {
    EXPECT_THROW(FlakyService::Instance(), std::runtime_error);
    // Would block here if the failed attempt had kept the lock.
    FlakyService& made = FlakyService::Instance();
    EXPECT_EQ(&made, &FlakyService::Instance());
    // One failed and one successful construction; the access in the line above reuses the
    // instance.
    EXPECT_EQ(FlakyService::attempts, 2);
}

}  // namespace
