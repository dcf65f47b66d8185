#include "engine/ui/TextureStore.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/core/App.h"
#include "engine/core/JobWorker.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace eng {


// One picture being decoded by Prefetch: the decoding thread fills it in, the
// frame thread waits for it when the picture is first asked for.
struct TextureStore::Prefetched {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::optional<Decoded> decoded;
    std::string error;
};

TextureStore::TextureStore() : worker_(std::make_unique<JobWorker>()) {}
TextureStore::~TextureStore() = default;

TextureStore& TextureStore::Instance() {
    static TextureStore store;
    return store;
}

std::optional<std::string> TextureStore::Resolve(std::string_view relativePath) const {
    if (relativePath.empty()) return std::nullopt;
    std::filesystem::path rel{std::string(relativePath)};
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    if (!rel.has_extension()) rel += ".png";
    return (std::filesystem::path(App::AssetsFolder()) / rel).string();
}

std::shared_ptr<Texture> TextureStore::Load(std::string_view relativePath) {
    const auto path = Resolve(relativePath);
    if (!path) {
        const std::string key = "?" + std::string(relativePath);
        if (cache_.emplace(key, nullptr).second)
            Log::Error("Texture path refused (must be relative, inside the assets folder): '" +
                       std::string(relativePath) + "'");
        return nullptr;
    }
    return LoadFile(*path);
}

std::shared_ptr<Texture> TextureStore::LoadFile(const std::string& absolutePath) {
    if (const auto it = cache_.find(absolutePath); it != cache_.end()) return it->second;
    if (prefetched_.count(absolutePath) != 0) return Collect(absolutePath);
    std::shared_ptr<Texture> texture;
    if (!decoder_) {
        Log::Error("Texture '" + absolutePath + "' not loaded: no image decoder (no platform started)");
    } else {
        std::string error;
        if (auto decoded = decoder_(absolutePath, &error)) {
            texture = std::make_shared<Texture>(decoded->width, decoded->height, std::move(decoded->rgba),
                                                std::filesystem::path(absolutePath).stem().string());
        } else {
            Log::Error("Texture '" + absolutePath + "' could not be loaded: " + error);
        }
    }
    // Without a decoder the failure is not remembered: a platform may start later.
    if (texture || decoder_) cache_[absolutePath] = texture;
    return texture;
}

void TextureStore::LoadAsync(std::string_view relativePath, LoadCallback callback) {
    const auto path = Resolve(relativePath);
    // Refused paths, cached pictures and a store without a decoder need no
    // decoding: Load answers at once (and logs as it always does), the caller
    // still hears back on the frame thread.
    if (!path || !decoder_ || cache_.count(*path) != 0 || prefetched_.count(*path) != 0) {
        auto texture = Load(relativePath);
        MainThread::Post([texture = std::move(texture), callback = std::move(callback)]() mutable {
            if (callback) callback(std::move(texture));
        });
        return;
    }
    auto [it, first] = inFlight_.try_emplace(*path);
    it->second.push_back(std::move(callback));
    if (!first) return;  // already being decoded: this caller waits for the same result

    worker_->Add([decoder = decoder_, absolutePath = *path, generation = generation_] {
        std::string error;
        std::optional<Decoded> decoded;
        try {
            decoded = decoder(absolutePath, &error);
        } catch (const std::exception& e) {
            error = e.what();
        }
        MainThread::Post([absolutePath, decoded = std::move(decoded), error = std::move(error), generation]() mutable {
            TextureStore::Instance().Deliver(absolutePath, std::move(decoded), error, generation);
        });
    });
}

void TextureStore::Prefetch(const std::vector<std::string>& relativePaths) {
    if (!decoder_) return;
    if (decoders_.empty()) {
        // The frame thread goes on building the screen meanwhile, so it keeps a core.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const size_t count = std::clamp<size_t>(cores - 1, 1, 4);
        for (size_t i = 0; i < count; ++i) decoders_.push_back(std::make_unique<JobWorker>());
    }
    for (const auto& relativePath : relativePaths) {
        const auto path = Resolve(relativePath);
        if (!path || cache_.count(*path) != 0 || prefetched_.count(*path) != 0 || inFlight_.count(*path) != 0)
            continue;
        auto job = std::make_shared<Prefetched>();
        prefetched_.emplace(*path, job);
        decoders_[nextDecoder_++ % decoders_.size()]->Add([decoder = decoder_, absolutePath = *path, job] {
            std::string error;
            std::optional<Decoded> decoded;
            try {
                decoded = decoder(absolutePath, &error);
            } catch (const std::exception& e) {
                error = e.what();
            }
            {
                std::lock_guard lock(job->mutex);
                job->decoded = std::move(decoded);
                job->error = std::move(error);
                job->finished = true;
            }
            job->done.notify_all();
        });
    }
}

std::shared_ptr<Texture> TextureStore::Collect(const std::string& absolutePath) {
    const auto it = prefetched_.find(absolutePath);
    std::shared_ptr<Prefetched> job = it->second;
    prefetched_.erase(it);
    {
        std::unique_lock lock(job->mutex);
        job->done.wait(lock, [&job] { return job->finished; });
    }
    std::shared_ptr<Texture> texture;
    if (job->decoded) {
        texture = std::make_shared<Texture>(job->decoded->width, job->decoded->height, std::move(job->decoded->rgba),
                                            std::filesystem::path(absolutePath).stem().string());
    } else {
        Log::Error("Texture '" + absolutePath + "' could not be loaded: " + job->error);
    }
    cache_[absolutePath] = texture;
    return texture;
}

void TextureStore::Deliver(const std::string& absolutePath, std::optional<Decoded> decoded, const std::string& error,
                           uint64_t generation) {
    std::vector<LoadCallback> callbacks;
    if (const auto it = inFlight_.find(absolutePath); it != inFlight_.end()) {
        callbacks = std::move(it->second);
        inFlight_.erase(it);
    }
    std::shared_ptr<Texture> texture;
    if (const auto cached = cache_.find(absolutePath); cached != cache_.end()) {
        // A synchronous Load got there first: keep one texture per path.
        texture = cached->second;
    } else {
        if (decoded) {
            texture = std::make_shared<Texture>(decoded->width, decoded->height, std::move(decoded->rgba),
                                                std::filesystem::path(absolutePath).stem().string());
        } else {
            Log::Error("Texture '" + absolutePath + "' could not be loaded: " + error);
        }
        if (generation == generation_) cache_[absolutePath] = texture;
    }
    for (auto& callback : callbacks)
        if (callback) callback(texture);
}

void TextureStore::WaitIdle() {
    worker_->WaitIdle();
    for (auto& decoder : decoders_) decoder->WaitIdle();
}

bool TextureStore::Exists(std::string_view relativePath) const {
    const auto path = Resolve(relativePath);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::shared_ptr<Texture> TextureStore::White() {
    if (!white_) white_ = Texture::Solid(1, 1, 0xFFFFFFFFu, "white");
    return white_;
}

size_t TextureStore::ReleaseUnused() {
    prefetched_.clear();
    size_t dropped = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second && it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

int64_t TextureStore::CachedBytes() const {
    int64_t bytes = 0;
    for (const auto& [path, texture] : cache_) {
        if (texture) bytes += static_cast<int64_t>(texture->Width()) * texture->Height() * 4;
    }
    return bytes;
}

void TextureStore::Clear() {
    cache_.clear();
    // Decodings still running finish into their own records, which nobody collects.
    prefetched_.clear();
    ++generation_;
}

}  // namespace eng
