#pragma once
#include <cstddef>
#include <new>

namespace eng {

// Large blocks taken straight from the system's pages and handed back the moment they are
// freed. The C library keeps what a worker thread frees in that thread's arena and never gives
// back the top of such an arena (trimming returns only the main heap's top); and each large
// block it unmaps raises the size from which it maps blocks at all, so that after one freed
// buffer of minutes of samples every smaller one comes from the arena. The tunes' working
// samples, made and freed on a thread, so stayed resident for the rest of the run. Blocks under
// kSmallest (a tune's notes shorter than 0.74 s) come from the heap as usual, as does everything
// where there are no pages to hand back (the web build) and under AddressSanitizer, so that
// overruns are still caught.
class SystemPages {
public:
    static constexpr std::size_t kSmallest = 64 * 1024;

    static void* take(std::size_t bytes);
    // bytes: the size given to take().
    static void give(void* block, std::size_t bytes) noexcept;
    // Hands the whole pages within [from, to) of a taken block of bytes back to the system
    // while the block stays taken: a buffer read once from its start, as a tune's samples are
    // when they become its clip, need not stay resident behind the reading. Those pages read
    // as zero afterwards. Nothing is handed back where the block came from the heap.
    static void handBack(void* block, std::size_t bytes, std::size_t from, std::size_t to) noexcept;
    // Whether blocks of kSmallest or more come from the system's pages in this build.
    static bool mapsLargeBlocks() noexcept;
};

// A standard allocator over SystemPages, for the containers of large working buffers.
template <class T>
struct SystemPagesAllocator {
    using value_type = T;

    SystemPagesAllocator() noexcept = default;
    template <class U>
    SystemPagesAllocator(const SystemPagesAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(SystemPages::take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { SystemPages::give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const SystemPagesAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace eng
