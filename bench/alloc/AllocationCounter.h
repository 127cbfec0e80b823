#pragma once
// Counts every heap allocation of the process through a replacement of the global operator new
// (this program's AllocationCounter.cpp). Counting is always on and costs one increment; the
// stock operator new goes through the same malloc.
//
// With GONGDE_ALLOC_TRACE=N in the environment, the first N allocations made while tracing is
// switched on are printed with their call stacks on stderr: the way to find where a frame
// allocates (symbols come from the build's debug info: addr2line -e <program> <address>).
#include <cstddef>

namespace AllocationCounter {
struct Totals {
    long long allocations = 0;
    long long bytes = 0;
};
Totals totals();
// Stacks of the allocations made while on, up to the limit GONGDE_ALLOC_TRACE gives.
void setTracing(bool on);
}  // namespace AllocationCounter
