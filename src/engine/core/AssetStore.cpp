#include "engine/core/AssetStore.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace eng {
namespace {

// Resolves a relative asset path; nullopt for paths that leave the assets folder.
std::optional<std::filesystem::path> Resolve(std::string_view relativePath) {
    const std::filesystem::path rel(relativePath);
    if (relativePath.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (const auto& part : rel.lexically_normal()) {
        if (part == "..") return std::nullopt;
    }
    return std::filesystem::path(App::AssetsFolder()) / rel;
}

struct Job {
    std::filesystem::path path;  // empty when refused
    std::string relative;
    AssetStore::TextCallback callback;
};

// One worker thread, started on first use and joined at exit.
class Worker {
public:
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Add(Job job) {
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
            jobs_.push_back(std::move(job));
            ++outstanding_;
        }
        wake_.notify_all();
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return outstanding_ == 0; });
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping with nothing left
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();

            std::optional<std::string> text;
            if (!job.path.empty()) text = Files::ReadAll(job.path);
            MainThread::Post([job = std::move(job), text = std::move(text)]() mutable {
                if (!text) Log::Error("AssetStore: cannot read the asset \"" + job.relative + "\"");
                if (job.callback) job.callback(std::move(text));
            });

            lock.lock();
            if (--outstanding_ == 0) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> jobs_;
    std::size_t outstanding_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

std::optional<std::string> AssetStore::ReadText(std::string_view relativePath) {
    auto path = Resolve(relativePath);
    std::optional<std::string> text;
    if (path) text = Files::ReadAll(*path);
    if (!text) Log::Error("AssetStore: cannot read the asset \"" + std::string(relativePath) + "\"");
    return text;
}

void AssetStore::LoadTextAsync(std::string_view relativePath, TextCallback callback) {
    auto path = Resolve(relativePath);
    TheWorker().Add(Job{path.value_or(std::filesystem::path()), std::string(relativePath), std::move(callback)});
}

bool AssetStore::Exists(std::string_view relativePath) {
    auto path = Resolve(relativePath);
    return path && Files::Exists(*path);
}

void AssetStore::WaitIdle() { TheWorker().WaitIdle(); }

}  // namespace eng
