#include "engine/core/Input.h"

namespace eng {

void Input::beginFrame() {
    down_ = false;
    up_ = false;
    back_ = backQueued_;
    backQueued_ = false;
    // A press and its release queued in the same frame still give one frame of "down";
    // the release waits for the next frame so that a click is never lost.
    while (!pending_.empty()) {
        const Event e = pending_.front();
        if (e.kind == EventKind::Up && down_) break;
        pending_.pop_front();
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
}

}  // namespace eng
