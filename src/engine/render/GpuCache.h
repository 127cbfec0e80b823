#pragma once
#include <cstdint>
#include <functional>

namespace eng {

// Handles that a drawing backend keeps on a CPU resource (a mesh's buffers, a texture's id)
// so that it uploads once and again only after the resource changed. The components never
// touch them; the backend installs one release function, called when a resource with live
// handles is destroyed, so that nothing leaks while a context exists.
struct GpuCache {
    unsigned ids[3] = {0, 0, 0};
    std::uint64_t uploadedVersion = 0;  // the resource's version at the last upload
    int count = 0;                      // backend-defined (an index count, say)
    std::uint32_t context = 0;          // which GL context made the ids (stale after a new one)

    bool empty() const { return ids[0] == 0 && ids[1] == 0 && ids[2] == 0; }

    enum class Kind { Mesh, Texture };
    using Releaser = std::function<void(Kind, GpuCache&)>;
    // The backend's release function (replaces the previous one; empty: handles are dropped).
    static void setReleaser(Releaser releaser);
    // Calls the releaser when the cache holds handles, then empties it.
    static void release(Kind kind, GpuCache& cache);
};

}  // namespace eng
