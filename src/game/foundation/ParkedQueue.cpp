/*
 * A ring whose oldest entry sits at head_ and whose next free slot is count_ places further on,
 * wrapping at the end. Destroyed objects stay counted until pop_front passes them.
 */
#include "game/foundation/ParkedQueue.h"

void ParkedQueue::push_back(eng::GameObject* object) {
    // Also true for an empty ring, so the modulo below never divides by zero.
    if (count_ == ring_.size()) {
        // Full: unroll into a ring twice the size, oldest first.
        std::vector<std::weak_ptr<eng::GameObject>> grown(ring_.empty() ? 8 : ring_.size() * 2);
        // With size 8 and head_ 3, slot 3 moves to 0 and slot 0 to 5.
        for (size_t i = 0; i < count_; ++i) grown[i] = std::move(ring_[(head_ + i) % ring_.size()]);
        ring_ = std::move(grown);
        head_ = 0;
    }
    ring_[(head_ + count_) % ring_.size()] = object->weak();
    ++count_;
}

eng::GameObject* ParkedQueue::pop_front() {
    while (count_ > 0) {
        std::shared_ptr<eng::GameObject> object = ring_[head_].lock();
        ring_[head_].reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
        if (object && !object->isDestroyed()) return object.get();
    }
    return nullptr;
}

eng::GameObject* ParkedQueue::at(size_t i) const {
    if (i >= count_) return nullptr;
    std::shared_ptr<eng::GameObject> object = ring_[(head_ + i) % ring_.size()].lock();
    return object && !object->isDestroyed() ? object.get() : nullptr;
}
