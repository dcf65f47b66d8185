#include "engine/audio/SoundStore.h"

#include <filesystem>

#include "engine/audio/AudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Paths come from game code, but a path that climbs out of the assets folder
// is refused all the same.
bool IsSafeRelative(std::string_view path) {
    if (path.empty()) return false;
    const std::filesystem::path p{std::string(path)};
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::string NameOf(std::string_view relativePath) {
    return std::filesystem::path(std::string(relativePath)).stem().string();
}

}  // namespace

SoundStore& SoundStore::Instance() {
    static SoundStore store;
    return store;
}

std::shared_ptr<const SoundClip> SoundStore::Load(std::string_view relativePath) {
    return Get(relativePath, false);
}

std::shared_ptr<const SoundClip> SoundStore::Stream(std::string_view relativePath) {
    return Get(relativePath, true);
}

bool SoundStore::IsCached(std::string_view relativePath) const {
    return decoded_.find(relativePath) != decoded_.end() || streamed_.find(relativePath) != streamed_.end();
}

void SoundStore::Clear() {
    decoded_.clear();
    streamed_.clear();
    reported_.clear();
}

std::shared_ptr<const SoundClip> SoundStore::Get(std::string_view relativePath, bool stream) {
    auto& cache = stream ? streamed_ : decoded_;
    if (auto it = cache.find(relativePath); it != cache.end()) return it->second;
    // Without a device that reads sounds the game is silent, and says so once.
    if (!AudioDevice::Current().ReadsSounds()) return nullptr;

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
    return clip;
}

}  // namespace eng
