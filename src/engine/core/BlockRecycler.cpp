/*
 * Serves small requests from one singly linked free list per size class, each list threaded
 * through the freed blocks themselves. give pushes a block on its list and take pops the one
 * pushed last, going to operator new when the list is empty.
 */
#include "engine/core/BlockRecycler.h"

namespace eng {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = BlockRecycler::kLargest / kGrain + 1;

struct FreeBlock {
    FreeBlock* next;
};

// Constant-initialised and without a destructor, so that blocks given back during the
// process's own tear-down still find their list.
FreeBlock* g_free[kClasses] = {};

std::size_t sizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain; }

}  // namespace

void* BlockRecycler::take(std::size_t bytes) {
    if (!kRecycle || bytes > kLargest) return ::operator new(bytes);
    const std::size_t c = sizeClass(bytes);
    if (FreeBlock* block = g_free[c]) {
        g_free[c] = block->next;
        return block;
    }
    // The whole class size is allocated, not the request: 20 bytes fall in class 2 and get 32, so
    // the block can later serve 17 to 32.
    return ::operator new(c == 0 ? kGrain : c * kGrain);
}

void BlockRecycler::give(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    if (!kRecycle || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = sizeClass(bytes);
    auto* free = static_cast<FreeBlock*>(block);
    free->next = g_free[c];
    g_free[c] = free;
}

}  // namespace eng
