/*
 * Post appends to a locked queue, and Pump takes the whole queue out and runs it unlocked, so
 * posted work may post again without a deadlock.
 */
#include "engine/core/MainThread.h"

#include <deque>
#include <mutex>

#include "engine/core/Log.h"

namespace eng {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};

Queue& Q() {
    static Queue* queue = new Queue();  // outlives workers that post at exit
    return *queue;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    // Calling an empty function would throw in Pump, so it is never queued.
    if (!work) return;
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    q.work.push_back(std::move(work));
}

void MainThread::Pump() {
    Queue& q = Q();
    {
        // Most frames find nothing posted, and even an empty batch costs the heap twice.
        std::lock_guard lock(q.mutex);
        if (q.work.empty()) return;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        batch.swap(q.work);
    }
    for (auto& work : batch) {
        // Caught for each piece of work, so one failure does not cost the rest of the batch.
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("MainThread: posted work failed: ") + e.what());
        }
    }
}

std::size_t MainThread::Pending() {
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    return q.work.size();
}

void MainThread::Clear() {
    // Declared before the lock, so it is destroyed after the unlock: destructors of captured
    // objects may then post.
    std::deque<std::function<void()>> dropped;
    Queue& q = Q();
    std::lock_guard lock(q.mutex);
    dropped.swap(q.work);
}

}  // namespace eng
