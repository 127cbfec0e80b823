#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include "game/content/sound/SoundBuffer.h"

namespace {

// Whether any page of the range is still in the process (mincore refuses unmapped pages, and
// counts the resident ones of a mapped range).
bool stillHeld(std::uintptr_t from, std::size_t bytes) {
    const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t first = (from + page - 1) & ~(page - 1), last = (from + bytes) & ~(page - 1);
    std::vector<unsigned char> resident((last - first) / page);
    if (mincore(reinterpret_cast<void*>(first), last - first, resident.data()) != 0) return false;
    for (unsigned char r : resident)
        if (r & 1) return true;
    return false;
}

}  // namespace

// A tune's part is minutes of samples made on the thread that makes the clips and let go there.
// Once the C library has freed one large block it serves blocks up to that size from the
// thread's own arena, whose freed top it keeps: the part's pages must go back all the same.
TEST(SoundBuffer, SamplesMadeAndDroppedOnAThreadGoBackToTheSystem) {
    if (!eng::SystemPages::mapsLargeBlocks()) GTEST_SKIP() << "samples come from the heap in this build (AddressSanitizer)";
    void* large = std::malloc(std::size_t(24) << 20);  // raises the C library's threshold, as a picture does
    static_cast<volatile char*>(large)[0] = 1;
    std::free(large);
    std::uintptr_t at = 0;
    std::size_t bytes = 0;
    std::thread maker([&] {
        sound::SoundBuffer part = sound::SoundBuffer::ofSeconds(22050, 60);
        for (std::size_t i = 0; i < part.size(); ++i) part[i] = 0.25f;
        at = std::uintptr_t(&part[0]);
        bytes = part.size() * sizeof(float);
        EXPECT_TRUE(stillHeld(at, bytes));
    });
    maker.join();
    ASSERT_EQ(bytes, std::size_t(22050) * 60 * sizeof(float));
    EXPECT_FALSE(stillHeld(at, bytes)) << "a minute of samples stayed resident after its buffer was freed";
}
