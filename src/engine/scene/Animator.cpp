/*
 * Keeps clips by trigger name and holds the tweens of the last one started; SetTrigger stops those
 * before running the next clip, and IsPlaying asks the held tweens instead of keeping a flag.
 */
#include "engine/scene/Animator.h"

#include <exception>

#include "engine/core/Log.h"

namespace eng {

void Animator::AddClip(std::string trigger, Clip clip) { clips_[std::move(trigger)] = std::move(clip); }

bool Animator::HasClip(std::string_view trigger) const { return clips_.find(trigger) != clips_.end(); }

bool Animator::SetTrigger(std::string_view trigger) {
    auto it = clips_.find(trigger);
    // An empty std::function is refused like an unknown trigger, before the playing clip is
    // touched.
    if (it == clips_.end() || !it->second) {
        Log::Warning("Animator '" + Name() + "' has no animation for the trigger '" + std::string(trigger) + "'");
        return false;
    }
    Node* target = Target();
    if (!target || IsDestroyed()) return false;
    Stop(false);
    current_ = it->first;
    // Copied: the clip may replace itself while it runs.
    Clip clip = it->second;
    try {
        playing_ = clip(*target);
    } catch (const std::exception& e) {
        Log::Error("Animation '" + current_ + "' of '" + Name() + "' failed: " + e.what());
        playing_.clear();
        return false;
    }
    return true;
}

void Animator::Stop(bool complete) {
    std::vector<Tween> tweens;
    // playing_ is already empty while the tweens are killed, so a clip started from within Kill
    // would not disturb this loop.
    tweens.swap(playing_);
    for (Tween& t : tweens) t.Kill(complete);
}

bool Animator::IsPlaying() const {
    for (const Tween& t : playing_) {
        if (t.IsActive()) return true;
    }
    return false;
}

}  // namespace eng
