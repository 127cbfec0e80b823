#include "engine/platform/MainThreadQueue.h"

#include <deque>
#include <mutex>

namespace eng {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

// Never destroyed: worker threads still running at exit may post into it.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}
}  // namespace

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    Queue& q = queue();
    {
        // Most frames find nothing; a deque allocates as soon as it is made.
        std::lock_guard lock(q.mutex);
        if (q.tasks.empty()) return;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.tasks);
    }
    for (auto& task : batch) task();
}

size_t MainThreadQueue::pending() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.tasks.size();
}

}  // namespace eng
