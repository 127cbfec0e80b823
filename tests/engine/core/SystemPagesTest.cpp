#include "engine/core/SystemPages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <vector>

using eng::SystemPages;

namespace {

// Whether every page of [block, block + bytes) is mapped in the process: the system answers
// for mapped pages and refuses a range with any unmapped page in it.
bool mapped(const void* block, std::size_t bytes) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const auto from = std::uintptr_t(block) & ~(page - 1);
    const std::size_t pages = (std::uintptr_t(block) + bytes - from + page - 1) / page;
    std::vector<unsigned char> resident(pages);
    return mincore(reinterpret_cast<void*>(from), pages * page, resident.data()) == 0;
}

}  // namespace

// A block of 64 KiB or more goes back to the system when it is given back, wherever it was
// taken: a worker thread's freed samples must not stay in the process.
TEST(SystemPages, ALargeBlockIsUnmappedTheMomentItIsGivenBack) {
    if (!SystemPages::mapsLargeBlocks()) GTEST_SKIP() << "every block comes from the heap in this build (AddressSanitizer)";
    for (const std::size_t bytes : {std::size_t(64 * 1024), std::size_t(64 * 1024 + 1), std::size_t(16) << 20}) {
        auto* block = static_cast<unsigned char*>(SystemPages::take(bytes));
        block[0] = 1;
        block[bytes - 1] = 2;
        EXPECT_TRUE(mapped(block, bytes)) << bytes;
        SystemPages::give(block, bytes);
        EXPECT_FALSE(mapped(block, bytes)) << bytes << " bytes stayed in the process";
    }
}

// Blocks on either side of the threshold are taken and given back on the same path, and a
// container keeps its contents as it grows from the heap's blocks to the system's.
TEST(SystemPages, AVectorGrowsAcrossTheThresholdKeepingItsSamples) {
    std::vector<float, eng::SystemPagesAllocator<float>> samples;
    const std::size_t count = 3 * 64 * 1024 / sizeof(float);
    for (std::size_t i = 0; i < count; ++i) samples.push_back(float(i) * 0.5f);
    for (std::size_t i = 0; i < count; i += 997) ASSERT_EQ(samples[i], float(i) * 0.5f) << i;
    EXPECT_EQ(samples.back(), float(count - 1) * 0.5f);
    for (const std::size_t bytes : {std::size_t(64 * 1024 - 1), std::size_t(64 * 1024), std::size_t(1)}) {
        void* block = SystemPages::take(bytes);
        static_cast<unsigned char*>(block)[bytes - 1] = 7;
        SystemPages::give(block, bytes);
    }
    SystemPages::give(nullptr, 64 * 1024);
}

// Handing back a part of a taken block frees only the pages wholly inside the part: a page
// the part covers partly still holds what has not been read, and the block stays taken.
TEST(SystemPages, OnlyWholePagesOfAPartHandedBackLeaveTheProcess) {
    if (!SystemPages::mapsLargeBlocks()) GTEST_SKIP() << "every block comes from the heap in this build (AddressSanitizer)";
    const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::size_t bytes = std::max(SystemPages::kSmallest, 8 * page) + 100;
    const std::size_t pages = (bytes + page - 1) / page;
    struct Case {
        std::size_t from, to;  // the part handed back
        std::size_t firstFreed, lastFreed;  // pages freed: [firstFreed, lastFreed)
    } cases[] = {
        {0, 2 * page, 0, 2},                 // whole pages from the start
        {100, 3 * page + 10, 1, 3},          // partly covered pages at both ends are kept
        {page, page + 100, 1, 1},            // no whole page: nothing
        {5 * page, bytes + 4 * page, 5, bytes / page},  // past the end: up to the last whole page
    };
    for (const Case& c : cases) {
        auto* block = static_cast<unsigned char*>(SystemPages::take(bytes));
        std::fill(block, block + bytes, 0xAB);
        SystemPages::handBack(block, bytes, c.from, c.to);
        std::vector<unsigned char> resident(pages);
        ASSERT_EQ(mincore(block, pages * page, resident.data()), 0);
        for (std::size_t p = 0; p < pages; ++p) {
            const bool freed = p >= c.firstFreed && p < c.lastFreed;
            EXPECT_EQ((resident[p] & 1) == 0, freed) << "page " << p << " of part [" << c.from << ", " << c.to << ")";
        }
        for (std::size_t i = 0; i < bytes; ++i) {
            const bool freed = i >= c.firstFreed * page && i < c.lastFreed * page;
            ASSERT_EQ(block[i], freed ? 0 : 0xAB) << "byte " << i << " of part [" << c.from << ", " << c.to << ")";
        }
        SystemPages::give(block, bytes);
    }
    // A block from the heap keeps all it holds.
    auto* small = static_cast<unsigned char*>(SystemPages::take(page * 2));
    std::fill(small, small + page * 2, 0xCD);
    SystemPages::handBack(small, page * 2, 0, page * 2);
    EXPECT_EQ(std::count(small, small + page * 2, 0xCD), std::ptrdiff_t(page * 2));
    SystemPages::give(small, page * 2);
}
