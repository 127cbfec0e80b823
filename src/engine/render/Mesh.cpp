/*
 * Holds the geometry work of a CPU mesh and ties it to its backend data. Each mesh has its own
 * cache entry, released on destruction and not taken over by copies, and the methods that rewrite
 * vertex data end by raising the version.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace eng {

Mesh::~Mesh() { GpuCache::release(GpuCache::Kind::Mesh, gpu_); }

// A copy is new data for the backend: it gets its own buffers.
Mesh::Mesh(const Mesh& o)
    : positions(o.positions), normals(o.normals), colors(o.colors), uvs(o.uvs), indices(o.indices) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this == &o) return *this;
    positions = o.positions;
    normals = o.normals;
    colors = o.colors;
    uvs = o.uvs;
    indices = o.indices;
    // Counts up instead of copying o's version, which could equal the number this mesh already had
    // and hide the change.
    markChanged();
    return *this;
}

void Mesh::bounds(Vec3& min, Vec3& max) const {
    if (positions.empty()) {
        min = max = Vec3(0);
        return;
    }
    min = max = positions[0];
    for (const Vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // One index out of range drops the whole triangle; the others still count.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The cross product's length is twice the area: larger faces weigh more.
        const Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) {
        const float len = glm::length(n);
        // A vertex used by no triangle, or only by ones without area, has a zero sum; dividing by
        // its length would give NaN, so it points up.
        n = len > 1e-12f ? n / len : Vec3(0, 1, 0);
    }
    markChanged();
}

void Mesh::setColor(const Color& c) {
    colors.assign(positions.size(), c);
    markChanged();
}

bool Mesh::valid() const {
    const size_t n = positions.size();
    if (!normals.empty() && normals.size() != n) return false;
    if (!colors.empty() && colors.size() != n) return false;
    if (!uvs.empty() && uvs.size() != n) return false;
    if (indices.size() % 3 != 0) return false;
    return std::all_of(indices.begin(), indices.end(), [n](uint32_t i) { return i < n; });
}

}  // namespace eng
