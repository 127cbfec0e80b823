#include "engine/physics/SweepAndPrune.h"

namespace eng {

void SweepAndPrune::sortAlongSpread(const std::vector<ColliderShape>& shapes) {
    // The axis along which the centres spread most keeps the fewest boxes overlapping on it.
    Vec3 sum(0), sumSq(0);
    for (const ColliderShape& s : shapes) {
        sum += s.bounds.center;
        sumSq += s.bounds.center * s.bounds.center;
    }
    const float n = float(shapes.empty() ? 1 : shapes.size());
    const Vec3 spread = sumSq / n - (sum / n) * (sum / n);
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);

    // Last step's order of the indices still given, then the new indices: a permutation of
    // 0..n-1 whichever way the count changed. Another axis starts from scratch.
    const uint32_t count = uint32_t(shapes.size());
    if (axis != axis_) entries_.clear();
    axis_ = axis;
    const uint32_t before = uint32_t(entries_.size());
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [count](const Entry& e) { return e.index >= count; }),
                   entries_.end());
    for (uint32_t i = before; i < count; ++i) entries_.push_back({0, 0, i, {}});
    for (Entry& e : entries_) {
        const Bounds& b = shapes[e.index].bounds;
        e.lo = b.center[axis] - b.extents[axis];
        e.hi = b.center[axis] + b.extents[axis];
        e.box = b;
    }
    putInOrder();
}

void SweepAndPrune::putInOrder() {
    // Insertion from last step's order; a list far out of order (many shapes given anew) is
    // sorted outright once the moves pass a few per entry. The order is total (ties go by
    // index), so either way gives the same sequence.
    const size_t n = entries_.size();
    size_t budget = 4 * n + 64;
    for (size_t i = 1; i < n; ++i) {
        if (!(entries_[i] < entries_[i - 1])) continue;
        const Entry e = entries_[i];
        size_t j = i;
        for (; j > 0 && e < entries_[j - 1]; --j) entries_[j] = entries_[j - 1];
        entries_[j] = e;
        const size_t moved = i - j;
        if (moved > budget) {
            std::sort(entries_.begin(), entries_.end());
            return;
        }
        budget -= moved;
    }
}

}  // namespace eng
