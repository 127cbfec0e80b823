#pragma once
#include <cstddef>
#include <new>

namespace eng {

// Keeps freed small blocks for reuse, by size class, so that what the frame makes and drops
// again and again (routine frames and their states, delayed calls, tweens) stops reaching the
// heap once its peak number has been made. Blocks are never handed back to the heap: the
// memory held is that peak. Main thread only, like everything that uses it. Under
// AddressSanitizer every block goes to and from the heap, so use-after-free is still caught.
class BlockRecycler {
public:
    // Blocks above this size go straight to the heap.
    static constexpr std::size_t kLargest = 1024;

    static void* take(std::size_t bytes);
    // bytes: the size given to take().
    static void give(void* block, std::size_t bytes) noexcept;
};

// A standard allocator over BlockRecycler, for std::allocate_shared.
template <class T>
struct RecyclingAllocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    RecyclingAllocator() noexcept = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) { return static_cast<T*>(BlockRecycler::take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockRecycler::give(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace eng
