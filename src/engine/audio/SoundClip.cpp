/*
 * Describes a sound by its rate, channels and frame count, and measures its level from decoded
 * samples. A streamed clip takes its frame count from the caller and holds no samples, so its
 * duration works while Rms and Peak give 0.
 */
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace eng {

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels > 0 ? channels : 1),
      samples_(std::move(samples)) {
    // Integer division drops an incomplete last frame: 5 stereo samples make 2 frames.
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
}

std::shared_ptr<SoundClip> SoundClip::Streamed(std::string name, std::string path, int sampleRate,
                                               int channels, int64_t frames) {
    std::shared_ptr<SoundClip> clip(new SoundClip());
    clip->name_ = std::move(name);
    clip->path_ = std::move(path);
    clip->streamed_ = true;
    clip->sampleRate_ = sampleRate;
    clip->channels_ = channels > 0 ? channels : 1;
    clip->frames_ = frames;
    return clip;
}

float SoundClip::DurationSeconds() const {
    if (sampleRate_ <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(frames_) / sampleRate_);
}

float SoundClip::Rms() const {
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (int16_t s : samples_) {
        const double v = s / 32768.0;
        sum += v * v;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

float SoundClip::Peak() const {
    int peak = 0;
    // Widening to int matters: -32768 has no positive int16_t counterpart, and its peak comes out
    // as exactly 1.
    for (int16_t s : samples_) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return static_cast<float>(peak / 32768.0);
}

}  // namespace eng
