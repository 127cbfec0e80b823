/*
 * Checks which callables a WaitUntil can be built from, at compile time, and how a routine waiting
 * on one resumes, at run time. A lambda that owns a shared_ptr or a string is refused, as is a
 * std::function, while one holding a raw pointer is accepted. The routine test then changes the
 * pointed-at value between steps.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/routine/Routine.h"

using namespace eng;

namespace {
// Conditions keep pointers to state that lives elsewhere; owning captures are refused at
// compile time because this compiler destroys a co_await's temporaries twice.
auto owning = [p = std::make_shared<int>(0)] { return *p != 0; };
auto owningText = [s = std::string("x")] { return s.empty(); };
// The null pointer is harmless, since decltype reads the type alone.
auto pointing = [p = static_cast<int*>(nullptr)] { return p != nullptr; };
static_assert(!std::is_constructible_v<WaitUntil, decltype(owning)>);
static_assert(!std::is_constructible_v<WaitUntil, decltype(owningText)>);
static_assert(!std::is_constructible_v<WaitUntil, std::function<bool()>>);
static_assert(std::is_constructible_v<WaitUntil, decltype(pointing)>);

struct Waiter : Behaviour {
    int* flag = nullptr;
    int seen = 0;
    bool done = false;
    Routine waitForFlag() {
        co_await WaitUntil{[this] { return *flag != 0; }};
        seen = *flag;
        done = true;
    }
};
}  // namespace

TEST(WaitUntilCondition, APointerCaptureSeesTheStateItPointsAtEachFrame) {
    World w;
    int flag = 0;
    auto* waiter = w.CreateGameObject("w")->AddComponent<Waiter>();
    waiter->flag = &flag;
    waiter->StartCoroutine(waiter->waitForFlag());
    w.step(0.1f);
    w.step(0.1f);
    EXPECT_FALSE(waiter->done);
    flag = 7;
    // The condition looks through flag again in this step, and both assignments after the wait run
    // within it.
    w.step(0.1f);
    EXPECT_TRUE(waiter->done);
    EXPECT_EQ(waiter->seen, 7);
}

TEST(WaitUntilCondition, AnEmptyConditionCountsAsAlreadyMet) {
    WaitUntil none;
    EXPECT_FALSE(bool(none));
    WaitUntil some{[] { return false; }};
    EXPECT_TRUE(bool(some));
    EXPECT_FALSE(some());
}
