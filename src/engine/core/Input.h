#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

// The pointer (primary mouse button or first touch) as the frame sees it.
// Platform code and automation scripts queue events; the frame applies them in its input
// phase so that "pressed this frame" holds for exactly one frame.
class Input {
public:
    enum class EventKind { Down, Move, Up };
    struct Event {
        EventKind kind;
        Vec2 position;  // screen pixels, origin top-left
    };

    void queue(EventKind kind, Vec2 screenPosition) { pending_.push_back({kind, screenPosition}); }
    // Applies everything queued since the last frame.
    void beginFrame();

    bool GetMouseButtonDown() const { return down_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return up_; }
    Vec2 mousePosition() const { return position_; }

    // Screen size in pixels; set by the window, or the design size when headless.
    Vec2 screenSize() const { return screen_; }
    void setScreenSize(Vec2 size) { screen_ = size; }
    // Escape / the Android back key this frame.
    bool backPressed() const { return back_; }
    void queueBack() { backQueued_ = true; }
    // The game went out of the player's sight this frame: the window lost its focus or was
    // minimised, the page was hidden. Nothing says when it comes back: the game waits for the
    // player's own touch.
    bool focusLost() const { return focusLost_; }
    void queueFocusLost() { focusLostQueued_ = true; }
    // A loss queued for the coming frame.
    bool focusLossQueued() const { return focusLostQueued_; }

private:
    // A vector, not a deque: a deque allocates as its blocks wrap round.
    std::vector<Event> pending_;
    bool down_ = false, held_ = false, up_ = false;
    bool back_ = false, backQueued_ = false;
    bool focusLost_ = false, focusLostQueued_ = false;
    Vec2 position_{0, 0};
    Vec2 screen_{1080, 1920};
};

}  // namespace eng
