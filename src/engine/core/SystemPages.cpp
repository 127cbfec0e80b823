/*
 * Maps blocks of kSmallest bytes or more with mmap and leaves smaller ones to operator new; builds
 * without GONGDE_SYSTEM_PAGES use the heap for everything. No record of a block's origin is kept:
 * its size alone decides, so take(), handBack() and give() must all get the same size.
 */
#include "engine/core/SystemPages.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
#define GONGDE_SYSTEM_PAGES 1
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#undef GONGDE_SYSTEM_PAGES
#endif
#endif
#endif

#if defined(GONGDE_SYSTEM_PAGES)
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#endif

namespace eng {

#if defined(GONGDE_SYSTEM_PAGES)
namespace {
// One rule for taking and for giving back, so that a block goes back where it came from.
bool fromPages(std::size_t bytes) { return bytes >= SystemPages::kSmallest; }
}  // namespace
#endif

void* SystemPages::take(std::size_t bytes) {
#if defined(GONGDE_SYSTEM_PAGES)
    if (fromPages(bytes)) {
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) throw std::bad_alloc();
        return block;
    }
#endif
    return ::operator new(bytes);
}

bool SystemPages::mapsLargeBlocks() noexcept {
#if defined(GONGDE_SYSTEM_PAGES)
    return true;
#else
    return false;
#endif
}

void SystemPages::give(void* block, [[maybe_unused]] std::size_t bytes) noexcept {
    if (!block) return;
#if defined(GONGDE_SYSTEM_PAGES)
    if (fromPages(bytes)) {
        munmap(block, bytes);
        return;
    }
#endif
    ::operator delete(block);
}

void SystemPages::handBack([[maybe_unused]] void* block, [[maybe_unused]] std::size_t bytes,
                           [[maybe_unused]] std::size_t from, [[maybe_unused]] std::size_t to) noexcept {
#if defined(GONGDE_SYSTEM_PAGES)
    if (!block || !fromPages(bytes)) return;
    static const auto page = std::size_t(sysconf(_SC_PAGESIZE));
    // Inwards: a page only partly in the range still holds samples not read yet.
    const std::size_t first = (from + page - 1) / page * page;
    // With 4096-byte pages, from 5000 and to 20000 give first 8192 and last 16384: two pages go.
    const std::size_t last = std::min(to, bytes) / page * page;
    // A range inside one page can leave first above last, where the unsigned difference would
    // wrap. mmap's blocks start on a page boundary, so the address is aligned as madvise requires.
    if (first < last) madvise(static_cast<char*>(block) + first, last - first, MADV_DONTNEED);
#endif
}

}  // namespace eng
