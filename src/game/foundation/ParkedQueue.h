#pragma once
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

// The parked objects of one pool tag, oldest first: a ring buffer, so taking from the front
// and appending at the back never search and, once it holds its peak, never allocate.
// Entries are weak so that an object destroyed while parked is skipped, not dereferenced.
class ParkedQueue {
public:
    bool empty() const { return count_ == 0; }
    size_t size() const { return count_; }
    size_t capacity() const { return ring_.size(); }

    void push_back(eng::GameObject* object);
    // The oldest live object, removed; nullptr when none is left.
    eng::GameObject* pop_front();
    // The entry i places from the front (nullptr if it has been destroyed).
    eng::GameObject* at(size_t i) const;

private:
    std::vector<std::weak_ptr<eng::GameObject>> ring_;
    size_t head_ = 0;
    size_t count_ = 0;
};
