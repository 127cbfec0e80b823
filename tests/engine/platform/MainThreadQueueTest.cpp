/*
 * Checks the queue that lets other threads hand work to the thread that drains it. Tests post
 * lambdas that record what they did, look at pending() to see what still waits, then call drain()
 * and compare. The queue is reached through static calls and so is shared by the whole process,
 * which is why the fixture drains it before and after each test. Reposting from inside a task and
 * posting from several threads at once are covered too.
 */
#include "engine/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using eng::MainThreadQueue;

namespace {
// Leaves the queue empty for the next test, whatever this one left behind.
struct DrainedQueue : ::testing::Test {
    void SetUp() override { MainThreadQueue::drain(); }
    void TearDown() override { MainThreadQueue::drain(); }
};
}  // namespace

TEST_F(DrainedQueue, RunsTasksInPostingOrderOnTheDrainingThread) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 5; ++i)
        MainThreadQueue::post([&, i] {
            order.push_back(i);
            threads.push_back(std::this_thread::get_id());
        });
    EXPECT_TRUE(order.empty()) << "posting runs nothing";
    EXPECT_EQ(MainThreadQueue::pending(), 5u);
    MainThreadQueue::drain();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
    MainThreadQueue::drain();
    EXPECT_EQ(order.size(), 5u) << "each task runs once";
}

TEST_F(DrainedQueue, TasksPostedWhileDrainingWaitForTheNextDrain) {
    int runs = 0;
    bool keepGoing = true;
    // Declared as a std::function, not auto, because the lambda names itself through the reference
    // capture.
    std::function<void()> again = [&] {
        ++runs;
        if (keepGoing) MainThreadQueue::post(again);  // must not make the drain run forever
    };
    MainThreadQueue::post(again);
    MainThreadQueue::drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(MainThreadQueue::pending(), 1u);
    MainThreadQueue::drain();
    EXPECT_EQ(runs, 2);
    // The repost from the second run is still queued, so one more run happens, but that run posts
    // nothing.
    keepGoing = false;
    MainThreadQueue::drain();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
}

TEST_F(DrainedQueue, AnEmptyTaskIsDropped) {
    MainThreadQueue::post(nullptr);
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
    MainThreadQueue::drain();
}

TEST_F(DrainedQueue, PostingFromManyThreadsLosesNothing) {
    constexpr int kThreads = 4, kEach = 500;
    std::atomic<bool> go{false};
    std::vector<std::thread> workers;
    int sum = 0;  // touched only by the tasks, on this thread
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            // The values t * 500 + i cover 0 to 1999 without overlap, so tasks lost or run twice
            // show up in the sum, expected to be 2000 * 1999 / 2 = 1999000.
            for (int i = 0; i < kEach; ++i) MainThreadQueue::post([&sum, v = t * kEach + i] { sum += v; });
        });
    go = true;
    // Drain while they post, as the frame loop would.
    for (auto& w : workers) {
        MainThreadQueue::drain();
        w.join();
    }
    // Tasks posted while the loop sat in its last join are still queued. After that join nobody
    // posts, so this drain takes the rest.
    MainThreadQueue::drain();
    const int n = kThreads * kEach;
    EXPECT_EQ(sum, n * (n - 1) / 2);
}
