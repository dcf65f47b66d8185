/*
 * Hands out clips by relative path, keeping decoded and streamed ones in separate caches. Load and
 * Stream go through Get, which checks the cache, the device, the path and the file in that order
 * before reading. LoadAsync takes the same route when nothing needs decoding; otherwise it queues
 * a job whose result returns through MainThread to Deliver, which fills the cache and answers the
 * waiting callers. The caches and the waiting list have no lock, so everything but the decoding
 * job belongs on the frame thread.
 */
#include "engine/audio/SoundStore.h"

#include <exception>
#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/JobWorker.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace eng {

namespace {

// Paths come from game code, but a path that climbs out of the assets folder
// is refused all the same.
bool IsSafeRelative(std::string_view path) {
    if (path.empty()) return false;
    const std::filesystem::path p{std::string(path)};
    // Joining an absolute path to the assets folder would replace the folder. A root name alone,
    // as in "C:a.ogg" on Windows, is refused too.
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole components, so "sounds/a..b.ogg" passes while "sounds/../a.ogg" is refused,
    // even though it would end up inside the folder.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::string NameOf(std::string_view relativePath) {
    return std::filesystem::path(std::string(relativePath)).stem().string();
}

}  // namespace


SoundStore::SoundStore() : worker_(std::make_unique<JobWorker>()) {}
SoundStore::~SoundStore() = default;

SoundStore& SoundStore::Instance() {
    static SoundStore store;
    return store;
}

void SoundStore::LoadAsync(std::string_view relativePath, LoadCallback callback) {
    const std::filesystem::path full = std::filesystem::path(App::AssetsFolder()) / std::string(relativePath);
    std::error_code ec;
    // Cached clips, silent devices, refused or missing paths need no decoding:
    // Load answers at once (and logs as it always does), the caller still
    // hears back on the frame thread.
    const bool needsDecoding = decoder_ && decoded_.find(relativePath) == decoded_.end() &&
                               AudioDevice::Current().ReadsSounds() && IsSafeRelative(relativePath) &&
                               std::filesystem::is_regular_file(full, ec);
    if (!needsDecoding) {
        auto clip = Load(relativePath);
        MainThread::Post([clip = std::move(clip), callback = std::move(callback)]() mutable {
            if (callback) callback(std::move(clip));
        });
        return;
    }
    // Only the first caller for a path gets first == true and queues a job; later ones just add
    // their callback.
    auto [it, first] = inFlight_.try_emplace(std::string(relativePath));
    it->second.push_back(std::move(callback));
    if (!first) return;  // already being decoded: this caller waits for the same clip

    // The job owns copies of what it uses, since relativePath is a view that may be gone by then,
    // and it leaves the store's members alone.
    worker_->Add([decoder = decoder_, path = full.string(), name = NameOf(relativePath),
                  relative = std::string(relativePath), generation = generation_] {
        std::shared_ptr<const SoundClip> clip;
        // A throwing decoder leaves clip null, and the result is posted anyway so that waiting
        // callers get an answer.
        try {
            clip = decoder(path, name);
        } catch (const std::exception& e) {
            Log::Error("SoundStore: decoding " + relative + " failed: " + e.what());
        }
        MainThread::Post([relative, clip = std::move(clip), generation]() mutable {
            SoundStore::Instance().Deliver(relative, std::move(clip), generation);
        });
    });
}

void SoundStore::Deliver(const std::string& relativePath, std::shared_ptr<const SoundClip> clip, uint64_t generation) {
    std::vector<LoadCallback> callbacks;
    if (const auto it = inFlight_.find(relativePath); it != inFlight_.end()) {
        // Taken out of the map before they run, so a callback that calls LoadAsync again can't
        // change the list being walked.
        callbacks = std::move(it->second);
        inFlight_.erase(it);
    }
    if (const auto cached = decoded_.find(relativePath); cached != decoded_.end()) {
        clip = cached->second;  // a synchronous Load got there first: one clip per path
    } else if (!clip) {
        if (reported_.emplace(relativePath).second)
            Log::Error("SoundStore: sound could not be read: " + relativePath);
    } else if (generation == generation_) {
        // A Clear since the job was queued, say generation 0 against 1 now, leaves the clip
        // uncached, yet its callers still receive it.
        decoded_.emplace(relativePath, clip);
        ++changes_;
    }
    for (auto& callback : callbacks)
        if (callback) callback(clip);
}

void SoundStore::WaitIdle() { worker_->WaitIdle(); }

std::shared_ptr<const SoundClip> SoundStore::Load(std::string_view relativePath) {
    return Get(relativePath, false);
}

std::shared_ptr<const SoundClip> SoundStore::Stream(std::string_view relativePath) {
    return Get(relativePath, true);
}

bool SoundStore::IsCached(std::string_view relativePath) const {
    return decoded_.find(relativePath) != decoded_.end() || streamed_.find(relativePath) != streamed_.end();
}

// Voices holding a clip keep it alive through their shared_ptr. Requests in flight aren't
// cancelled, and emptying reported_ lets a failing path be logged again.
void SoundStore::Clear() {
    decoded_.clear();
    streamed_.clear();
    reported_.clear();
    ++generation_;
    ++changes_;
}

std::shared_ptr<const SoundClip> SoundStore::Get(std::string_view relativePath, bool stream) {
    auto& cache = stream ? streamed_ : decoded_;
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
    // Without a device that reads sounds the game is silent, and says so once.
    if (!AudioDevice::Current().ReadsSounds()) return nullptr;

    // One set serves the three failures below and both modes, so a path is logged once until
    // Clear. It limits only the logging; the checks themselves run again.
    const bool firstReport = reported_.find(relativePath) == reported_.end();
    if (!IsSafeRelative(relativePath)) {
        if (firstReport) {
            reported_.emplace(relativePath);
            Log::Error("SoundStore: refusing sound path outside the assets folder: " + std::string(relativePath));
        }
        return nullptr;
    }
    const std::filesystem::path full = std::filesystem::path(App::AssetsFolder()) / std::string(relativePath);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) {
        if (firstReport) {
            reported_.emplace(relativePath);
            Log::Error("SoundStore: sound not found: " + std::string(relativePath));
        }
        return nullptr;
    }
    std::shared_ptr<SoundClip> clip = AudioDevice::Current().LoadClip(
        full.string(), NameOf(relativePath), stream ? AudioDevice::LoadMode::Stream : AudioDevice::LoadMode::Decode);
    if (!clip) {
        if (firstReport) {
            reported_.emplace(relativePath);
            Log::Error("SoundStore: sound could not be read: " + std::string(relativePath));
        }
        return nullptr;
    }
    cache.emplace(std::string(relativePath), clip);
    ++changes_;
    return clip;
}

}  // namespace eng
