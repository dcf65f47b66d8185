#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

// A sound ready for a voice. Short effects hold their whole decoded PCM
// (interleaved signed 16-bit); long music tracks are "streamed": the clip only
// knows where the file is and how long it lasts, and the backend decodes it
// progressively while it plays.
class SoundClip {
public:
    // A fully decoded clip. `samples` holds frames * channels values.
    SoundClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

    // A clip that is decoded while it plays.
    static std::shared_ptr<SoundClip> Streamed(std::string name, std::string path, int sampleRate,
                                               int channels, int64_t frames);

    const std::string& Name() const { return name_; }
    // The file a streamed clip reads from; empty for decoded clips.
    const std::string& Path() const { return path_; }
    bool IsStreamed() const { return streamed_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }
    int64_t Frames() const { return frames_; }
    float DurationSeconds() const;
    std::span<const int16_t> Samples() const { return samples_; }

    // Loudness of the decoded samples, full scale = 1. Zero for streamed clips.
    float Rms() const;
    float Peak() const;

private:
    SoundClip() = default;

    std::string name_;
    std::string path_;
    bool streamed_ = false;
    int sampleRate_ = 0;
    int channels_ = 0;
    int64_t frames_ = 0;
    std::vector<int16_t> samples_;
};

}  // namespace eng
