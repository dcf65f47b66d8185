/*
 * Keeps groups by name and slides their volumes towards a snapshot. TransitionTo records start and
 * target for each named group, and Update sets the volumes from the elapsed share of the time
 * until the moves are dropped.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<AudioMixerGroup> AudioMixer::Group(std::string_view name) {
    auto it = groups_.find(name);
    if (it != groups_.end()) return it->second;
    auto group = std::make_shared<AudioMixerGroup>(std::string(name));
    groups_.emplace(std::string(name), group);
    return group;
}

bool AudioMixer::HasGroup(std::string_view name) const { return groups_.find(name) != groups_.end(); }

void AudioMixer::TransitionTo(const AudioMixerSnapshot& snapshot, float seconds) {
    // A snapshot without volumes therefore just stops the move in progress, leaving the groups
    // where they are.
    moves_.clear();
    current_ = snapshot.Name();
    for (const auto& [name, volume] : snapshot.Volumes()) {
        auto group = Group(name);
        moves_.push_back({group, group->Volume(), volume});
    }
    elapsed_ = 0.0f;
    duration_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    // Applies a move without duration right away instead of at the next frame.
    Update(0.0f);
}

void AudioMixer::Update(float dt) {
    if (moves_.empty()) return;
    if (std::isfinite(dt) && dt > 0.0f) elapsed_ += dt;
    const float t = duration_ <= 0.0f ? 1.0f : std::min(elapsed_ / duration_, 1.0f);
    // From 1.0 to 0.2 over 2 seconds, the volume after 1 second is 0.6.
    for (const Move& move : moves_) move.group->SetVolume(move.from + (move.to - move.from) * t);
    if (t >= 1.0f) moves_.clear();
}

}  // namespace eng
