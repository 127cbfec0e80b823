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
    };
    void sortAlongSpread(const std::vector<ColliderShape>& shapes);

    std::vector<Entry> entries_;
};

template <class Skip>
void SweepAndPrune::findPairs(const std::vector<ColliderShape>& shapes, std::vector<Pair>& pairs, Skip&& skip) {
    pairs.clear();
    sortAlongSpread(shapes);
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        for (size_t j = i + 1; j < n && entries_[j].lo <= e.hi; ++j) {
            uint32_t a = e.index, b = entries_[j].index;
            if (a > b) std::swap(a, b);
            // The boxes first: they are in the shapes at hand, while skip looks at the colliders.
            if (!shapes[a].bounds.Intersects(shapes[b].bounds) || !shapesOverlap(shapes[a], shapes[b]) || skip(a, b))
                continue;
            pairs.push_back({a, b});
        }
    }
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
}

}  // namespace eng
