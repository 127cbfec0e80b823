/*
 * Replaces the program's global operator new and delete to count heap allocations. Every form of
 * new ends in counted or countedAligned, which add to the shared atomic totals, print a call stack
 * if tracing is on, and then take the memory from the C heap. Deletes subtract nothing, so the
 * totals only grow and a caller measures a stretch of work by the difference of two readings.
 */
#include "alloc/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<long long> g_bytes{0};
std::atomic<bool> g_tracing{false};
// Negative means not read yet; 0 means no stacks are left to print.
long long g_traceLeft = -1;  // read from the environment on first use
thread_local bool t_inTrace = false;

void trace(std::size_t size) {
    if (t_inTrace) return;
    if (g_traceLeft < 0) {
        const char* limit = std::getenv("GONGDE_ALLOC_TRACE");
        // An unset variable gives 0, which also keeps the environment from being asked again.
        g_traceLeft = limit ? std::atoll(limit) : 0;
    }
    if (g_traceLeft == 0) return;
    --g_traceLeft;
    // backtrace() itself may allocate on its first call; that allocation is not traced again.
    t_inTrace = true;
    // Kept on the stack, so recording the frames needs no allocation; deeper calls are cut off at
    // 24.
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "--- allocation of %zu bytes\n", size);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    t_inTrace = false;
}

void* counted(std::size_t size) {
    // Counted before malloc, with the size asked for, so a request that then fails is in the
    // totals too.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) trace(size);
    // malloc(0) may return null, which would look like a failure here, while new must give a real
    // pointer even for size 0.
    if (size == 0) size = 1;
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void* countedAligned(std::size_t size, std::align_val_t align) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    if (g_tracing.load(std::memory_order_relaxed)) trace(size);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds up to a multiple of the alignment, as aligned_alloc wants: 40 bytes at 32 become (40
    // + 31) / 32 * 32 = 64. Size 0 stays 0 and takes one whole alignment unit instead.
    const std::size_t rounded = (size + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, rounded ? rounded : a)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace AllocationCounter {
Totals totals() { return {g_allocations.load(), g_bytes.load()}; }
void setTracing(bool on) { g_tracing.store(on); }
}  // namespace AllocationCounter

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
// Goes through the throwing path so the request is counted once, then turns bad_alloc into the
// null its callers test for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return counted(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return countedAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return countedAligned(size, align); }

// free releases both malloc and aligned_alloc memory, so all forms of delete can share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
