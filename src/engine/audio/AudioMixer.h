#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"

namespace eng {

// Named groups plus timed moves between snapshots. The move is linear in
// volume and advances only through Update, so a manual clock drives it in tests.
class AudioMixer {
public:
    // The group of that name, created at full volume on first use.
    std::shared_ptr<AudioMixerGroup> Group(std::string_view name);
    bool HasGroup(std::string_view name) const;

    // Starts moving every group the snapshot names to its volume, reaching it
    // after `seconds` (at once when seconds <= 0). A new move replaces one in
    // progress and starts from the volumes reached so far.
    void TransitionTo(const AudioMixerSnapshot& snapshot, float seconds);
    bool InTransition() const { return !moves_.empty(); }
    // Name of the last snapshot moved to (empty before the first move).
    const std::string& CurrentSnapshot() const { return current_; }

    void Update(float dt);

private:
    struct Move {
        std::shared_ptr<AudioMixerGroup> group;
        float from;
        float to;
    };

    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> groups_;
    std::vector<Move> moves_;
    float elapsed_ = 0.0f;
    float duration_ = 0.0f;
    std::string current_;
};

}  // namespace eng
