#include "engine/core/Input.h"

namespace eng {

void Input::beginFrame() {
    down_ = false;
    up_ = false;
    back_ = backQueued_;
    backQueued_ = false;
    focusLost_ = focusLostQueued_;
    focusLostQueued_ = false;
    // A press and its release queued in the same frame still give one frame of "down";
    // the release waits for the next frame so that a click is never lost.
    size_t next = 0;
    while (next < pending_.size()) {
        const Event e = pending_[next];
        if (e.kind == EventKind::Up && down_) break;
        ++next;
        position_ = e.position;
        if (e.kind == EventKind::Down && !held_) {
            down_ = true;
            held_ = true;
        } else if (e.kind == EventKind::Up && held_) {
            up_ = true;
            held_ = false;
            break;  // a following press belongs to the next frame
        }
    }
    // What waits for the next frame moves to the front; the capacity stays.
    pending_.erase(pending_.begin(), pending_.begin() + std::ptrdiff_t(next));
}

}  // namespace eng
