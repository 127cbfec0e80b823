#pragma once
#include <future>
#include <utility>

namespace eng {

// Whether this build may start threads of its own (the page has none: its one thread is the
// browser's).
bool threadsAvailable();

// Work that may run beside the caller: on a thread of its own where the build has threads,
// otherwise when its result is first asked for. Either way the result is the same.
template <class Function, class... Args>
auto runBeside(Function&& function, Args&&... args) {
    return std::async(threadsAvailable() ? std::launch::async : std::launch::deferred,
                      std::forward<Function>(function), std::forward<Args>(args)...);
}

}  // namespace eng
