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
    // The bands cut the axis of the next widest spread.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    across_ = spread[u] >= spread[v] ? u : v;

    // Last step's order of the indices still given, then the new indices: a permutation of
    // 0..n-1 whichever way the count changed. Another axis starts from scratch.
    const uint32_t count = uint32_t(shapes.size());
    if (axis != axis_) order_.clear();
    axis_ = axis;
    const uint32_t before = uint32_t(order_.size());
    order_.erase(std::remove_if(order_.begin(), order_.end(), [count](const Key& k) { return k.index >= count; }),
                 order_.end());
    for (uint32_t i = before; i < count; ++i) order_.push_back({0, i});
    for (Key& k : order_) {
        const Bounds& b = shapes[k.index].bounds;
        k.lo = b.center[axis] - b.extents[axis];
    }
    putInOrder();
    entries_.resize(order_.size());
    for (size_t i = 0; i < order_.size(); ++i) {
        const Key k = order_[i];
        const Bounds& b = shapes[k.index].bounds;
        entries_[i] = {k.lo, b.center[axis] + b.extents[axis], k.index, 0, 0, b};
    }
}

void SweepAndPrune::putInOrder() {
    // Insertion from last step's order; a list far out of order (many shapes given anew) is
    // sorted outright once the moves pass a few per entry. The order is total (ties go by
    // index), so either way gives the same sequence.
    const size_t n = order_.size();
    size_t budget = 4 * n + 64;
    for (size_t i = 1; i < n; ++i) {
        if (!(order_[i] < order_[i - 1])) continue;
        const Key k = order_[i];
        size_t j = i;
        for (; j > 0 && k < order_[j - 1]; --j) order_[j] = order_[j - 1];
        order_[j] = k;
        const size_t moved = i - j;
        if (moved > budget) {
            std::sort(order_.begin(), order_.end());
            return;
        }
        budget -= moved;
    }
}

uint32_t SweepAndPrune::bandsToCut() {
    // A band about twice as wide as the shapes are on average keeps most shapes in one or two
    // bands; a band should hold some 32 shapes or more, or its bookkeeping costs more than the
    // near pairs it spares (the battle's few dozen colliders are swept whole, unlooked at).
    constexpr uint32_t kShapesPerBand = 32, kMostBands = 1024;
    const size_t n = entries_.size();
    if (n < 2 * kShapesPerBand) return 1;
    const int w = across_;
    float low = entries_[0].box.center[w], high = low, sizes = 0;
    for (const Entry& e : entries_) {
        const float c = e.box.center[w], r = e.box.extents[w];
        low = std::min(low, c - r);
        high = std::max(high, c + r);
        sizes += 2 * r;
    }
    const float span = high - low;
    const float width = std::max(2 * sizes / float(n), span / float(kMostBands));
    // Written so that a NaN or an endless span leaves the field in one band.
    if (!(span > 0 && width > 0 && span / width >= 2 && span / width < float(kMostBands) + 1)) return 1;
    bandLow_ = low;
    bandSpan_ = span;
    return std::max(std::min({uint32_t(span / width), uint32_t(n / kShapesPerBand), kMostBands}), 1u);
}

void SweepAndPrune::cutIntoBands() {
    const size_t n = entries_.size();
    const uint32_t bands = bandsToCut();
    if (bandStart_.size() != size_t(bands) + 1) bandStart_.resize(size_t(bands) + 1);
    if (bands == 1) {
        bandStart_[1] = uint32_t(n);
        return;
    }
    std::fill(bandStart_.begin(), bandStart_.end(), 0);
    const int w = across_;
    const float low = bandLow_, span = bandSpan_;

    // A shape lies in every band from its low edge's to its high edge's, each widened by a
    // thousandth of a band: boxes that touch at a band's edge, rounded apart there, still share
    // a band. Which bands a pair shares decides only where it is met, never whether.
    const float perBand = float(bands) / span, pad = span / float(bands) / 1024;
    auto bandOf = [&](float x) {
        const float at = (x - low) * perBand;
        return !(at > 0) ? 0u : std::min(uint32_t(at), bands - 1);  // NaN too
    };
    fill_.resize(size_t(bands) + 1);
    for (Entry& e : entries_) {
        const float c = e.box.center[w], r = e.box.extents[w];
        e.firstBand = bandOf(c - r - pad);
        e.lastBand = bandOf(c + r + pad);
        for (uint32_t k = e.firstBand; k <= e.lastBand; ++k) ++bandStart_[k + 1];
    }
    for (uint32_t k = 0; k < bands; ++k) bandStart_[k + 1] += bandStart_[k];
    banded_.resize(bandStart_[bands]);
    std::copy(bandStart_.begin(), bandStart_.end(), fill_.begin());
    for (const Entry& e : entries_)
        for (uint32_t k = e.firstBand; k <= e.lastBand; ++k) banded_[fill_[k]++] = e;
}

}  // namespace eng
