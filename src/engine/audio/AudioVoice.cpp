/*
 * Runs a voice through stopped, playing and paused, calling backend hooks as it changes. The
 * playhead moves in Update, which ends the voice once Advance returns false. The parameter setters
 * store their value and then call OnParametersChanged, so a sounding backend can follow. The
 * owner, when there is one, can hold the output while the state still says Playing.
 */
#include "engine/audio/AudioVoice.h"

#include <algorithm>
#include <cmath>

namespace eng {

AudioVoice::AudioVoice(std::string name) : name_(std::move(name)) {}

AudioVoice::~AudioVoice() {
    if (owner_ != nullptr) owner_->ForgetVoice(this);
}

void AudioVoice::SetClip(std::shared_ptr<const SoundClip> clip) {
    if (clip == clip_) return;
    // Stopping first lets OnStop run while clip_ still holds the old clip.
    Stop();
    clip_ = std::move(clip);
}

void AudioVoice::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    OnParametersChanged();
}

void AudioVoice::SetPitch(float pitch) {
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, 0.01f, 10.0f) : 1.0f;
    OnParametersChanged();
}

void AudioVoice::SetLoop(bool loop) {
    loop_ = loop;
    OnParametersChanged();
}

void AudioVoice::SetGroup(std::shared_ptr<AudioMixerGroup> group) {
    group_ = std::move(group);
    OnParametersChanged();
}

float AudioVoice::EffectiveGain() const { return volume_ * (group_ ? group_->Volume() : 1.0f); }

void AudioVoice::Play() {
    if (state_ != State::Stopped) Stop();
    if (!clip_) return;
    position_ = 0.0f;
    state_ = State::Playing;
    OnPlay();
    if (owner_ != nullptr) {
        owner_->VoiceStarted(*this);
        // The state stays Playing under a held device; only the output is paused.
        if (owner_->HoldsVoices()) OnPause();
    }
}

void AudioVoice::Pause() {
    if (state_ == State::Playing) {
        state_ = State::Paused;
        OnPause();
    } else if (state_ == State::Stopped && clip_) {
        position_ = 0.0f;
        state_ = State::Paused;
    }
}

void AudioVoice::Resume() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    // A suspended device resumes its playing voices itself when it comes back.
    if (owner_ == nullptr || !owner_->HoldsVoices()) OnResume();
}

void AudioVoice::Stop() {
    if (state_ == State::Stopped) return;
    state_ = State::Stopped;
    position_ = 0.0f;
    OnStop();
}

void AudioVoice::Update(float dt) {
    if (state_ != State::Playing) return;
    // A NaN, infinite or negative dt counts as 0, so the playhead can't run backwards.
    if (!Advance(std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f)) {
        state_ = State::Stopped;
        position_ = 0.0f;
        OnStop();
    }
}

bool AudioVoice::Advance(float dt) {
    const float duration = clip_ ? clip_->DurationSeconds() : 0.0f;
    position_ += dt * pitch_;
    if (position_ < duration) return true;
    if (!loop_ || duration <= 0.0f) return false;
    // Keeps the overshoot: a 2 s clip at 1.9 with dt 0.1 and pitch 3 reaches 2.2 and goes on at
    // 0.2.
    position_ = std::fmod(position_, duration);
    return true;
}

}  // namespace eng
