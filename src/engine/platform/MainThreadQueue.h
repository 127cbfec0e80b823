#pragma once
#include <functional>

namespace eng {

// Work handed to the main thread from other threads (HTTP replies, host messages).
class MainThreadQueue {
public:
    // Thread-safe.
    static void post(std::function<void()> task);
    // Runs, in posting order, everything posted before the call; tasks they post wait for the
    // next drain. The app calls it once a frame before the frame steps.
    static void drain();
    // Tasks waiting for the next drain.
    static size_t pending();
};

}  // namespace eng
