#pragma once
// One background thread that runs jobs in the order they were added, started on
// first use and joined when the worker goes away. Jobs own copies of everything
// they read and hand their results to the frame thread through MainThread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace eng {

class JobWorker {
public:
    JobWorker() = default;
    JobWorker(const JobWorker&) = delete;
    JobWorker& operator=(const JobWorker&) = delete;
    // Finishes the jobs already added, then joins the thread.
    ~JobWorker();

    void Add(std::function<void()> job);
    // Blocks until every job added so far has run.
    void WaitIdle();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::size_t outstanding_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace eng
