#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace eng {

// A list of listeners a widget calls (a click, a new value). Dispatch survives listeners that
// add or remove listeners, themselves included: a listener removed during a dispatch is not
// called after its removal, one added during a dispatch waits for the next.
template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener (ids are never reused).
    int AddListener(Listener listener) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->fn = std::move(listener);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }

    // Unknown ids are ignored.
    void RemoveListener(int id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
        }
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    int listenerCount() const { return int(entries_.size()); }

    void Invoke(Args... args) {
        // The snapshot keeps each listener alive even when it removes itself mid-call.
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot)
            if (!e->removed && e->fn) e->fn(args...);
    }

private:
    struct Entry {
        int id = 0;
        Listener fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
};

}  // namespace eng
