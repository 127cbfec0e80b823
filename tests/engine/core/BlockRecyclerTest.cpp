/*
 * Checks that a block given back is handed out again for a request of the same size class and not
 * for another, and that shared objects live and die normally on such blocks. The first test
 * compares addresses, the second counts live objects.
 */
#include "engine/core/BlockRecycler.h"

#include <gtest/gtest.h>

#include <memory>

using eng::BlockRecycler;

TEST(BlockRecycler, AFreedBlockServesTheNextRequestOfItsSizeOnly) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer every block goes to the heap";
#endif
    struct Case {
        std::size_t freed, asked;
        bool reused;
    };
    const Case cases[] = {
        {24, 24, true},
        {24, 32, true},    // one size class: 17..32 bytes
        {24, 40, false},
        {64, 8, false},
        {BlockRecycler::kLargest, BlockRecycler::kLargest, true},
    };
    for (const Case& c : cases) {
        void* block = BlockRecycler::take(c.freed);
        BlockRecycler::give(block, c.freed);
        void* next = BlockRecycler::take(c.asked);
        EXPECT_EQ(next == block, c.reused) << c.freed << " then " << c.asked;
        BlockRecycler::give(next, c.asked);
    }
}

TEST(BlockRecycler, SharedObjectsLiveAndDieNormallyOnRecycledBlocks) {
    struct Tracked {
        int* alive;
        explicit Tracked(int* a) : alive(a) { ++*alive; }
        ~Tracked() { --*alive; }
    };
    int alive = 0;
    std::weak_ptr<Tracked> watcher;
    for (int round = 0; round < 3; ++round) {
        auto p = std::allocate_shared<Tracked>(eng::RecyclingAllocator<Tracked>(), &alive);
        // allocate_shared normally puts object and control block in one allocation, which a
        // weak_ptr keeps. The previous round's block is therefore released only here, although its
        // object died earlier.
        watcher = p;
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(watcher.expired()) << "a weak handle outlives its object, not the other way round";
}
