#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/ColliderShape.h"

namespace eng {

// The broad and narrow phase of the trigger step: which of a set of shapes overlap.
// Sorts the shapes along the axis on which they spread most and sweeps along it, so the cost
// grows with n log n plus the number of near pairs. Reuses its buffers: no allocation once warm.
// The order of one call is the start of the next: shapes that move a little between steps
// (given at the same indices) are put in order again by insertion, in about n steps.
class SweepAndPrune {
public:
    struct Pair {
        uint32_t a, b;  // indices into the shapes given, a < b
        bool operator==(const Pair&) const = default;
    };

    // Appends to pairs (after clearing it) every overlapping pair, each once, sorted by (a, b).
    // skip(i, j) true drops a pair before its narrow test (colliders sharing an object).
    template <class Skip>
    void findPairs(const std::vector<ColliderShape>& shapes, std::vector<Pair>& pairs, Skip&& skip);

    void findPairs(const std::vector<ColliderShape>& shapes, std::vector<Pair>& pairs) {
        findPairs(shapes, pairs, [](uint32_t, uint32_t) { return false; });
    }

private:
    struct Entry {
        float lo, hi;  // extent along the sweep axis
        uint32_t index;
        Bounds box;  // the shape's box, beside the extent so that the sweep reads one array
        bool operator<(const Entry& o) const { return lo != o.lo ? lo < o.lo : index < o.index; }
    };
    void sortAlongSpread(const std::vector<ColliderShape>& shapes);
    void putInOrder();
    // Bounds::Intersects without its early outs: most near pairs of the sweep are apart on
    // one axis or another at random, which a branch a test mispredicts.
    static bool boxesMeet(const Bounds& a, const Bounds& b) {
        const Vec3 d = glm::abs(a.center - b.center);
        const Vec3 reach = a.extents + b.extents;
        return (d.x <= reach.x) & (d.y <= reach.y) & (d.z <= reach.z);
    }

    std::vector<Entry> entries_;
    int axis_ = -1;
};

template <class Skip>
void SweepAndPrune::findPairs(const std::vector<ColliderShape>& shapes, std::vector<Pair>& pairs, Skip&& skip) {
    pairs.clear();
    sortAlongSpread(shapes);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        for (size_t j = i + 1; j < n && entries_[j].lo <= e.hi; ++j) {
            // The boxes first: they are in the entries at hand, while skip looks at the colliders.
            if (!boxesMeet(e.box, entries_[j].box)) continue;
            uint32_t a = e.index, b = entries_[j].index;
            if (a > b) std::swap(a, b);
            if (!shapesOverlap(shapes[a], shapes[b]) || skip(a, b)) continue;
            pairs.push_back({a, b});
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
}

}  // namespace eng
