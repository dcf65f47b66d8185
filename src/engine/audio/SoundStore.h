#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace eng {

class JobWorker;

// Sound files by path under the assets folder ("sounds/CoinPickup.ogg"),
// read through the current audio device and kept for the next request.
// A missing or unreadable file is logged once and yields nullptr.
class SoundStore {
public:
    static SoundStore& Instance();

    // The whole clip decoded, for effects.
    std::shared_ptr<const SoundClip> Load(std::string_view relativePath);
    // A clip decoded while it plays, for music.
    std::shared_ptr<const SoundClip> Stream(std::string_view relativePath);

    // Like Load, but the file is decoded on a worker thread and the callback
    // runs on the frame thread through MainThread (never before the next Pump,
    // even when the clip is already cached). Asking again for a clip that is
    // cached or still being decoded decodes nothing more. Missing or unreadable
    // files are logged once and deliver nullptr. Without a decoder installed
    // (SetDecoder) the clip is read at once and still delivered by the pump.
    using LoadCallback = std::function<void(std::shared_ptr<const SoundClip>)>;
    void LoadAsync(std::string_view relativePath, LoadCallback callback);
    // Blocks until the worker has decoded everything asked so far (results
    // still wait for MainThread::Pump). For tests and orderly shutdown.
    void WaitIdle();

    // Decodes a whole file (absolute path) the way the audio devices do; it is
    // called on the worker thread, so it must not touch any device state.
    // nullptr when the file cannot be read (the decoder logs why).
    using Decoder = std::function<std::shared_ptr<SoundClip>(const std::string& path, const std::string& name)>;
    void SetDecoder(Decoder decoder) { decoder_ = std::move(decoder); }

    bool IsCached(std::string_view relativePath) const;
    // Counts the changes to the clips held (one read or delivered, Clear): a
    // path without a clip stays without one until this or the device changes
    // (files are not looked for again once found missing).
    std::uint64_t Changes() const { return changes_; }
    void Clear();

    ~SoundStore();
    SoundStore(const SoundStore&) = delete;
    SoundStore& operator=(const SoundStore&) = delete;

private:

    SoundStore();
    std::shared_ptr<const SoundClip> Get(std::string_view relativePath, bool stream);
    void Deliver(const std::string& relativePath, std::shared_ptr<const SoundClip> clip, uint64_t generation);

    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> decoded_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> streamed_;
    std::set<std::string, std::less<>> reported_;
    Decoder decoder_;
    // Callers waiting for a clip the worker is decoding, by relative path.
    // Touched on the frame thread only; the worker sees nothing but its jobs.
    std::unordered_map<std::string, std::vector<LoadCallback>> inFlight_;
    uint64_t generation_ = 0;  // bumped by Clear so late results are not cached
    uint64_t changes_ = 0;
    std::unique_ptr<JobWorker> worker_;
};

}  // namespace eng
