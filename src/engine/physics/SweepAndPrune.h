#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/ColliderShape.h"

namespace eng {

// The broad and narrow phase of the trigger step: which of a set of shapes overlap.
// Sorts the shapes along the axis on which they spread most and sweeps along it, so the cost
// grows with n log n plus the number of near pairs. A field that also spreads across that axis
// (the benchmark's square, many shapes) is cut into bands across it and each band swept on its
// own, so that a shape meets only the near shapes of its bands rather than every shape level
// with it. Reuses its buffers: no allocation once warm. The order of one call is the start of
// the next: shapes that move a little between steps (given at the same indices) are put in
// order again by insertion, in about n steps.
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

    // How many bands the last call swept (1: the whole field in one sweep).
    uint32_t bandCount() const { return uint32_t(bandStart_.size()) - 1; }

private:
    struct Entry {
        float lo, hi;  // extent along the sweep axis
        uint32_t index;
        uint32_t firstBand, lastBand;  // the bands across the sweep the shape lies in
        Bounds box;  // the shape's box, beside the extent so that the sweep reads one array
    };
    // What the order is made of: an entry's low end and index, a fifth of its size, so that
    // putting them in order moves little. The entries are written from them in that order.
    struct Key {
        float lo;
        uint32_t index;
        bool operator<(const Key& o) const { return lo != o.lo ? lo < o.lo : index < o.index; }
    };
    void sortAlongSpread(const std::vector<ColliderShape>& shapes);
    void putInOrder();
    // How many bands to cut across the sweep (1: none); notes the span they cut.
    uint32_t bandsToCut();
    // Copies the entries, in their order, into the bands they reach across the sweep axis.
    void cutIntoBands();
    // Bounds::Intersects without its early outs: most near pairs of the sweep are apart on
    // one axis or another at random, which a branch a test mispredicts.
    static bool boxesMeet(const Bounds& a, const Bounds& b) {
        const Vec3 d = glm::abs(a.center - b.center);
        const Vec3 reach = a.extents + b.extents;
        return (d.x <= reach.x) & (d.y <= reach.y) & (d.z <= reach.z);
    }
    // The sweep of one band. A pair that shares several bands is taken in the first of them
    // only, the later of its two first bands: each is met exactly once.
    // Banded false: the whole field in one sweep, where every pair is met once anyway.
    template <bool Banded, class Skip>
    static void sweep(const Entry* begin, const Entry* end, uint32_t band, const std::vector<ColliderShape>& shapes,
                      std::vector<Pair>& pairs, Skip& skip);

    std::vector<Key> order_;  // in order along the sweep axis; kept from one call to the next
    std::vector<Entry> entries_;  // the shapes in that order
    int axis_ = -1;
    int across_ = 0;  // the axis the bands cut
    float bandLow_ = 0, bandSpan_ = 0;  // the stretch of that axis they cut
    std::vector<Entry> banded_;  // band by band, each in the entries' order
    std::vector<uint32_t> bandStart_{0, 0};  // band k is banded_[bandStart_[k], bandStart_[k + 1])
    std::vector<uint32_t> fill_;
};

template <bool Banded, class Skip>
void SweepAndPrune::sweep(const Entry* begin, const Entry* end, uint32_t band, const std::vector<ColliderShape>& shapes,
                          std::vector<Pair>& pairs, Skip& skip) {
    for (const Entry* e = begin; e != end; ++e) {
        for (const Entry* f = e + 1; f != end && f->lo <= e->hi; ++f) {
            // The boxes first: they are in the entries at hand, while skip looks at the colliders.
            bool meet = boxesMeet(e->box, f->box);
            if constexpr (Banded) meet &= std::max(e->firstBand, f->firstBand) == band;
            if (!meet) continue;
            uint32_t a = e->index, b = f->index;
            if (a > b) std::swap(a, b);
            if (!shapesOverlap(shapes[a], shapes[b]) || skip(a, b)) continue;
            pairs.push_back({a, b});
        }
    }
}

template <class Skip>
void SweepAndPrune::findPairs(const std::vector<ColliderShape>& shapes, std::vector<Pair>& pairs, Skip&& skip) {
    pairs.clear();
    sortAlongSpread(shapes);
    cutIntoBands();
    if (bandCount() == 1) {
        sweep<false>(entries_.data(), entries_.data() + entries_.size(), 0, shapes, pairs, skip);
    } else {
        for (uint32_t k = 0; k < bandCount(); ++k)
            sweep<true>(banded_.data() + bandStart_[k], banded_.data() + bandStart_[k + 1], k, shapes, pairs, skip);
    }
    // By (a, b) as one number: a comparison without a branch to mispredict.
    std::sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) {
        return (uint64_t(x.a) << 32 | x.b) < (uint64_t(y.a) << 32 | y.b);
    });
}

}  // namespace eng
