#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/audio/SoundClip.h"

namespace eng {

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

    bool IsCached(std::string_view relativePath) const;
    void Clear();

private:
    std::shared_ptr<const SoundClip> Get(std::string_view relativePath, bool stream);

    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> decoded_;
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> streamed_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace eng
