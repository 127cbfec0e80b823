#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/GpuCache.h"

namespace eng {

// Triangle-list vertex data on the CPU. Every vertex array is either empty or as long as
// positions (missing normals, colours or uvs default when drawn: up, white, 0,0).
// Call markChanged() after editing so that the backend uploads again.
class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle

    int vertexCount() const { return int(positions.size()); }
    int triangleCount() const { return int(indices.size() / 3); }
    // Smallest box holding every vertex; zero size when empty.
    void bounds(Vec3& min, Vec3& max) const;
    // Recomputes smooth normals from the triangles (area weighted).
    void recalculateNormals();
    // Every vertex gets this colour.
    void setColor(const Color& c);
    // True when every array has the right length and every index is in range.
    bool valid() const;

    std::uint64_t version() const { return version_; }
    void markChanged() { ++version_; }

    GpuCache& gpu() const { return gpu_; }

private:
    std::uint64_t version_ = 1;
    mutable GpuCache gpu_;
};

}  // namespace eng
