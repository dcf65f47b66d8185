#include "engine/ui/TextureStore.h"

#include <algorithm>
#include <cmath>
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
    // Taken by whoever decodes it: its decoding thread, or the frame thread when the
    // picture is asked for before that thread got to it (it would otherwise wait for
    // every picture queued ahead of it), or nobody once it is let go unasked.
    std::atomic<bool> claimed{false};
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

// Plain string work, as std::filesystem::path would read it on this platform:
// screens ask for their pictures by path every time they are built.
bool TextureStore::IsAcceptedPath(std::string_view relativePath) {
    if (relativePath.empty() || relativePath.front() == '/') return false;
    // Refused: a ".." that is a whole part of the path. Most paths hold no ".." at all and
    // cost one search.
    for (size_t at = relativePath.find(".."); at != std::string_view::npos; at = relativePath.find("..", at + 1)) {
        const bool starts = at == 0 || relativePath[at - 1] == '/';
        const bool ends = at + 2 == relativePath.size() || relativePath[at + 2] == '/';
        if (starts && ends) return false;
    }
    return true;
}

std::optional<std::string> TextureStore::Resolve(std::string_view relativePath) const {
    if (!IsAcceptedPath(relativePath)) return std::nullopt;
    const size_t lastSlash = relativePath.rfind('/');
    const std::string_view fileName =
        lastSlash == std::string_view::npos ? relativePath : relativePath.substr(lastSlash + 1);
    std::string path = App::AssetsFolder();
    if (!path.empty() && path.back() != '/') path += '/';
    path += relativePath;
    // An extension is a dot inside the file name, not its first character.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || dot == 0) path += ".png";
    return path;
}

namespace {

// Runs on a decoding thread: a decoder that throws counts as one that failed.
std::optional<TextureStore::Decoded> DecodeOnWorker(const TextureStore::Decoder& decoder, const std::string& path,
                                                    std::string* error) {
    try {
        return decoder(path, error);
    } catch (const std::exception& e) {
        *error = e.what();
        return std::nullopt;
    }
}

constexpr std::string_view kHalfSuffix = "@half";
// A hair over one half: a letterbox scale worked out in floats may land just above it.
// Exactly half (give or take a float's rounding of the letterbox): there the copy is
// what the renderer would make of the full picture; at other scales the full
// picture is resampled as ever.
constexpr float kHalfScale = 0.5f;
constexpr float kScaleSlack = 1e-4f;

// A picture is named after its file; a half-size copy after the picture it stands
// for, which it remembers for draws it cannot serve as it is.
std::shared_ptr<Texture> MakeTexture(const std::string& absolutePath, TextureStore::Decoded&& decoded) {
    const std::filesystem::path file(absolutePath);
    std::string stem = file.stem().string();
    std::string fullSize;
    if (stem.size() > kHalfSuffix.size() && stem.ends_with(kHalfSuffix)) {
        stem.resize(stem.size() - kHalfSuffix.size());
        fullSize = (file.parent_path() / (stem + file.extension().string())).string();
    }
    auto texture = std::make_shared<Texture>(decoded.width, decoded.height, std::move(decoded.rgba), std::move(stem));
    if (!fullSize.empty()) texture->SetFullSizeFile(std::move(fullSize));
    return texture;
}

}  // namespace

std::string TextureStore::Sized(const std::string& absolutePath) {
    if (std::fabs(displayScale_ - kHalfScale) > kScaleSlack) return absolutePath;
    auto [it, fresh] = halves_.try_emplace(absolutePath);
    if (fresh) {
        std::filesystem::path half(absolutePath);
        half.replace_filename(half.stem().string() + std::string(kHalfSuffix) + half.extension().string());
        std::error_code ec;
        it->second = std::filesystem::is_regular_file(half, ec) ? half.string() : absolutePath;
    }
    return it->second;
}

std::optional<std::string> TextureStore::FileFor(std::string_view relativePath) {
    auto path = Resolve(relativePath);
    if (path) *path = Sized(*path);
    return path;
}

std::shared_ptr<Texture> TextureStore::Load(std::string_view relativePath) {
    // Without a platform, and with nothing cached from one, every answer is nullptr: only
    // a refused path still needs its own report.
    if (!decoder_ && noDecoderReported_ && cache_.empty() && prefetched_.empty() && IsAcceptedPath(relativePath))
        return nullptr;
    const auto path = FileFor(relativePath);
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
        // Without a platform no picture can load: said once, not for every
        // picture every screen asks for. Nothing is remembered either: a platform
        // may start later.
        if (!noDecoderReported_)
            Log::Error("Texture '" + absolutePath +
                       "' not loaded: no image decoder (no platform started); further pictures are not reported");
        noDecoderReported_ = true;
        return nullptr;
    } else {
        std::string error;
        if (auto decoded = decoder_(absolutePath, &error)) {
            texture = MakeTexture(absolutePath, std::move(*decoded));
        } else {
            Log::Error("Texture '" + absolutePath + "' could not be loaded: " + error);
        }
    }
    cache_[absolutePath] = texture;
    return texture;
}

void TextureStore::LoadAsync(std::string_view relativePath, LoadCallback callback) {
    const auto path = FileFor(relativePath);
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
        std::optional<Decoded> decoded = DecodeOnWorker(decoder, absolutePath, &error);
        MainThread::Post([absolutePath, decoded = std::move(decoded), error = std::move(error), generation]() mutable {
            TextureStore::Instance().Deliver(absolutePath, std::move(decoded), error, generation);
        });
    });
}

void TextureStore::Prefetch(const std::vector<std::string>& relativePaths) {
    std::vector<std::string> files;
    for (const auto& relativePath : relativePaths)
        if (auto path = FileFor(relativePath)) files.push_back(std::move(*path));
    PrefetchFiles(files);
}

void TextureStore::PrefetchFullSize(const std::vector<std::string>& relativePaths) {
    std::vector<std::string> files;
    for (const auto& relativePath : relativePaths)
        if (auto path = Resolve(relativePath)) files.push_back(std::move(*path));
    PrefetchFiles(files);
}

void TextureStore::PrefetchFiles(const std::vector<std::string>& absolutePaths) {
    if (!decoder_) return;
    if (decoders_.empty()) {
        // The frame thread goes on building the screen meanwhile, so it keeps a core.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const size_t count = std::clamp<size_t>(cores - 1, 1, 4);
        for (size_t i = 0; i < count; ++i) decoders_.push_back(std::make_unique<JobWorker>());
        pendingBytes_ = std::make_shared<std::vector<std::atomic<int64_t>>>(count);
    }
    for (const auto& file : absolutePaths) {
        if (cache_.count(file) != 0 || prefetched_.count(file) != 0 || inFlight_.count(file) != 0) continue;
        auto job = std::make_shared<Prefetched>();
        prefetched_.emplace(file, job);
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        const int64_t bytes = ec ? 0 : static_cast<int64_t>(size);
        size_t least = 0;
        for (size_t i = 1; i < decoders_.size(); ++i)
            if ((*pendingBytes_)[i].load() < (*pendingBytes_)[least].load()) least = i;
        (*pendingBytes_)[least] += bytes;
        decoders_[least]->Add([decoder = decoder_, absolutePath = file, job, pending = pendingBytes_, least, bytes] {
            if (job->claimed.exchange(true)) {
                (*pending)[least] -= bytes;
                return;
            }
            std::string error;
            std::optional<Decoded> decoded = DecodeOnWorker(decoder, absolutePath, &error);
            {
                std::lock_guard lock(job->mutex);
                job->decoded = std::move(decoded);
                job->error = std::move(error);
                job->finished = true;
            }
            job->done.notify_all();
            (*pending)[least] -= bytes;
        });
    }
}

std::shared_ptr<Texture> TextureStore::Collect(const std::string& absolutePath) {
    const auto it = prefetched_.find(absolutePath);
    std::shared_ptr<Prefetched> job = it->second;
    prefetched_.erase(it);
    if (!job->claimed.exchange(true)) {
        // Still queued: decoding it here costs no more than it would there, and
        // nothing of what is queued ahead of it.
        job->decoded = DecodeOnWorker(decoder_, absolutePath, &job->error);
        job->finished = true;
    } else {
        std::unique_lock lock(job->mutex);
        job->done.wait(lock, [&job] { return job->finished; });
    }
    std::shared_ptr<Texture> texture;
    if (job->decoded) {
        texture = MakeTexture(absolutePath, std::move(*job->decoded));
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
            texture = MakeTexture(absolutePath, std::move(*decoded));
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
    // What nobody asked for and no thread has started is not decoded at all.
    for (auto& [path, job] : prefetched_) job->claimed.exchange(true);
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
    halves_.clear();
    noDecoderReported_ = false;
    // Decodings still running finish into their own records, which nobody collects;
    // those not started are not.
    for (auto& [path, job] : prefetched_) job->claimed.exchange(true);
    prefetched_.clear();
    ++generation_;
}

}  // namespace eng
