#include "engine/core/SystemPages.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
