#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"

struct sf_private_tag;

namespace eng {

// Reads sound files (OGG Vorbis, WAV, FLAC, ...) with libsndfile.
class SndfileDecoder {
public:
    // All samples of the file as 16-bit PCM; nullptr (and a logged reason)
    // when the file cannot be read.
    static std::shared_ptr<SoundClip> Decode(const std::string& path, const std::string& name);
    // Format and length only, for a clip decoded while it plays.
    static std::shared_ptr<SoundClip> Probe(const std::string& path, const std::string& name);
};

// Progressive decoding of one file, for streamed voices.
class SndfileStream {
public:
    SndfileStream() = default;
    ~SndfileStream();
    SndfileStream(const SndfileStream&) = delete;
    SndfileStream& operator=(const SndfileStream&) = delete;

    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

    // Reads up to `frames` frames into `out` (resized to what was read);
    // when `loop` is set, wraps to the start at the end of the file so the
    // track continues without a gap. Returns the frames read (0 at the end).
    int64_t Read(int64_t frames, bool loop, std::vector<int16_t>& out);
    bool Rewind();

private:
    sf_private_tag* file_ = nullptr;
    int sampleRate_ = 0;
    int channels_ = 0;
};

}  // namespace eng
