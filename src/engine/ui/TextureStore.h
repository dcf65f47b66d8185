#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/Texture.h"

namespace eng {

class JobWorker;

// Pictures by path under the assets folder, decoded once and shared.
//
//   auto rat = eng::TextureStore::Instance().Load("Textures/Enemies/Rat");  // ".png" implied
//   if (!rat) { /* already logged; draw nothing or a fallback */ }
//
// A missing or broken file logs one error and gives nullptr; it never throws.
// Decoding is done by the backend (SDL_image), installed with SetDecoder when a
// platform starts; without a decoder every load fails with a logged error.
class TextureStore {
public:
    struct Decoded {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };
    // Reads an image file (absolute path); on failure returns nullopt and fills *error.
    using Decoder = std::function<std::optional<Decoded>(const std::string& path, std::string* error)>;

    static TextureStore& Instance();

    // relativePath is under App::AssetsFolder(), with '/' separators; a path
    // without an extension gets ".png". Absolute paths and ".." are refused.
    std::shared_ptr<Texture> Load(std::string_view relativePath);
    // Loads a file by absolute path (tools and tests); cached like Load.
    std::shared_ptr<Texture> LoadFile(const std::string& absolutePath);
    // Like Load, but the file is decoded on a worker thread and the callback
    // runs on the frame thread through MainThread (never before the next Pump,
    // even when the picture is already cached). Asking again for a path that is
    // cached or still being decoded decodes nothing more: every caller gets the
    // same texture. A missing file is logged once and delivers nullptr.
    using LoadCallback = std::function<void(std::shared_ptr<Texture>)>;
    void LoadAsync(std::string_view relativePath, LoadCallback callback);
    // Starts decoding pictures a screen is about to ask for, several at once on
    // the store's decoding threads, and returns at once. Give them in the order
    // the screen asks for them (each goes to the least busy thread). A later Load (or
    // LoadAsync) of one of them takes that result, waiting for it if its thread is
    // on it, and decoding it on the frame thread if its thread has not started on
    // it (rather than waiting for everything queued ahead of it), so a screen's
    // pictures cost about as long as the largest of them, not their sum. Pictures
    // let go unasked (ReleaseUnused, Clear) that no thread has started on are not
    // decoded at all. Paths already cached, refused or
    // being decoded are skipped; without a decoder nothing happens.
    void Prefetch(const std::vector<std::string>& relativePaths);
    // Like Prefetch, but always the full picture, never its half-size copy: for a
    // screen that will draw a copy in a way only the full picture serves (tinted,
    // resized), so that first draw does not decode it on the frame thread.
    void PrefetchFullSize(const std::vector<std::string>& relativePaths);
    size_t PrefetchingCount() const { return prefetched_.size(); }
    // Blocks until the worker has decoded everything asked so far (the results
    // still wait for MainThread::Pump). For tests and orderly shutdown.
    void WaitIdle();
    bool Exists(std::string_view relativePath) const;

    // Target pixels per canvas unit of the running platform (0: not known). The
    // full-screen pictures ship with a half-size copy beside them (NAME@half.png,
    // exactly what the renderer makes of NAME.png drawn whole at half size); where
    // the canvas is drawn at half size (the headless target, the first window),
    // Load, LoadAsync and Prefetch take that copy instead: a quarter of the pixels
    // to decode and keep, and nothing to shrink before the first frame. A draw the
    // copy cannot serve as it is goes back to the full picture (Texture::FullSizeFile).
    // Pictures already handed out stay as they are; the next load after a change
    // of scale takes the right file.
    void SetDisplayScale(float pixelsPerUnit) { displayScale_ = pixelsPerUnit; }
    float DisplayScale() const { return displayScale_; }
    // The file a load of relativePath reads at the current scale (nullopt: refused).
    std::optional<std::string> FileFor(std::string_view relativePath);

    // A 1 x 1 white texture, the picture of plain coloured images.
    std::shared_ptr<Texture> White();

    // Drops every cached picture nobody else holds, and the prefetched ones nobody
    // asked for (a screen asks for its pictures while it is built, so what it left
    // is not wanted). Returns how many cached pictures were dropped.
    size_t ReleaseUnused();
    // Forgets everything, failures included (tests, asset reloads).
    void Clear();
    size_t CachedCount() const { return cache_.size(); }
    // Bytes of the decoded pixels the cache holds (4 per texel).
    int64_t CachedBytes() const;

    void SetDecoder(Decoder decoder) {
        decoder_ = std::move(decoder);
        noDecoderReported_ = false;
    }
    bool HasDecoder() const { return static_cast<bool>(decoder_); }
    const Decoder& CurrentDecoder() const { return decoder_; }

    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

private:

    TextureStore();
    std::optional<std::string> Resolve(std::string_view relativePath) const;
    // The half-size copy of absolutePath when the scale allows it and one exists.
    std::string Sized(const std::string& absolutePath);
    // Relative, and never climbing out of the assets folder with "..".
    static bool IsAcceptedPath(std::string_view relativePath);
    struct Prefetched;
    void PrefetchFiles(const std::vector<std::string>& absolutePaths);
    // Takes a prefetched picture into the cache, waiting for its decoding to end.
    std::shared_ptr<Texture> Collect(const std::string& absolutePath);
    void Deliver(const std::string& absolutePath, std::optional<Decoded> decoded, const std::string& error,
                 uint64_t generation);

    Decoder decoder_;
    bool noDecoderReported_ = false;  // the missing decoder has been logged
    // nullptr entries remember failures so a missing picture logs once, not every frame.
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
    std::shared_ptr<Texture> white_;
    // Callers waiting for a picture the worker is decoding, by absolute path.
    // Touched on the frame thread only; the worker sees nothing but its jobs.
    std::unordered_map<std::string, std::vector<LoadCallback>> inFlight_;
    // Pictures Prefetch started, by absolute path, until Load collects them.
    std::unordered_map<std::string, std::shared_ptr<Prefetched>> prefetched_;
    // Started on the first Prefetch; a handful is enough for a screen's pictures.
    std::vector<std::unique_ptr<JobWorker>> decoders_;
    // Bytes of picture files each decoding thread has still to read: a picture goes
    // to the least busy one, so a small picture asked for early is not queued
    // behind a full-screen one. Lowered by the threads as they finish.
    std::shared_ptr<std::vector<std::atomic<int64_t>>> pendingBytes_;
    uint64_t generation_ = 0;  // bumped by Clear so late results are not cached
    float displayScale_ = 0.0f;
    // Whether a picture has a half-size copy, by the full picture's absolute path.
    std::unordered_map<std::string, std::string> halves_;
    std::unique_ptr<JobWorker> worker_;
};

}  // namespace eng
