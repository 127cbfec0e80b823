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

    entries_.clear();
    for (uint32_t i = 0; i < shapes.size(); ++i) {
        const Bounds& b = shapes[i].bounds;
        entries_.push_back({b.center[axis] - b.extents[axis], b.center[axis] + b.extents[axis], i});
    }
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& x, const Entry& y) { return x.lo != y.lo ? x.lo < y.lo : x.index < y.index; });
}

}  // namespace eng
