/*
 * Add puts jobs on a queue that Run empties on the one thread, calling each with the mutex
 * released, so jobs may add further jobs.
 */
#include "engine/core/JobWorker.h"

namespace eng {

JobWorker::~JobWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void JobWorker::Add(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        // Started under the lock, so two first callers cannot both create the thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        jobs_.push_back(std::move(job));
        ++outstanding_;
    }
    wake_.notify_all();
}

void JobWorker::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return outstanding_ == 0; });
}

void JobWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The running job still counts in outstanding_, so WaitIdle keeps waiting although the
        // queue may already be empty.
        lock.unlock();
        job();
        job = nullptr;  // drop the job's captures before reporting idle
        lock.lock();
        if (--outstanding_ == 0) idle_.notify_all();
    }
}

}  // namespace eng
