/*
 * Frees a resource's backend handles through one installed function, then resets the cache, so a
 * second release finds none.
 */
#include "engine/render/GpuCache.h"

namespace eng {

namespace {
GpuCache::Releaser& releaser() {
    static GpuCache::Releaser r;
    return r;
}
}  // namespace

void GpuCache::setReleaser(Releaser r) { releaser() = std::move(r); }

void GpuCache::release(Kind kind, GpuCache& cache) {
    if (!cache.empty() && releaser()) releaser()(kind, cache);
    cache = GpuCache{};
}

}  // namespace eng
