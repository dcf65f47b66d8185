/*
 * Turns sound files into 16-bit PCM with libsndfile: whole, as format and length only, or piece by
 * piece. Every open goes through OpenChecked, so the rest of the code deals only with mono or
 * stereo at a positive sample rate. A probed clip carries its path, from which a SndfileStream can
 * later read the samples.
 */
#include "engine/backend/openal/SndfileDecoder.h"

#include <sndfile.h>

#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr int kMaxChannels = 2;  // the output mixes mono and stereo only

SNDFILE* OpenChecked(const std::string& path, SF_INFO& info) {
    // libsndfile expects the format field to be zero when opening for reading, except for raw
    // files.
    info = SF_INFO{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        // With no handle to ask, a null argument gives the reason for the failed open.
        Log::Error("Audio: cannot read " + path + ": " + sf_strerror(nullptr));
        return nullptr;
    }
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate <= 0) {
        Log::Error("Audio: unsupported format in " + path + " (" + std::to_string(info.channels) +
                   " channels, " + std::to_string(info.samplerate) + " Hz)");
        sf_close(file);
        return nullptr;
    }
    // Vorbis decodes to floats that may overshoot full scale a little; clip
    // them rather than let them wrap round into loud clicks. (The file's own
    // level is kept: no rescaling to its peak.)
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    return file;
}

}  // namespace

std::shared_ptr<SoundClip> SndfileDecoder::Decode(const std::string& path, const std::string& name) {
    SF_INFO info;
    SNDFILE* file = OpenChecked(path, info);
    if (file == nullptr) return nullptr;
    std::vector<int16_t> samples;
    // The header's frame count only sizes the reservation; the loop below reads until nothing more
    // comes.
    if (info.frames > 0) samples.reserve(static_cast<size_t>(info.frames) * info.channels);
    std::vector<short> chunk(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        const sf_count_t got = sf_readf_short(file, chunk.data(), 4096);
        if (got <= 0) break;
        // got counts frames, not samples: 4096 stereo frames are 8192 values.
        samples.insert(samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    // An empty read means either the end or a failure, and the error must be fetched while the
    // handle is still open. On failure the samples decoded so far are dropped.
    const int error = sf_error(file);
    sf_close(file);
    if (error != SF_ERR_NO_ERROR) {
        Log::Error("Audio: decoding failed for " + path + ": " + sf_error_number(error));
        return nullptr;
    }
    if (samples.empty()) {
        Log::Error("Audio: " + path + " holds no samples");
        return nullptr;
    }
    return std::make_shared<SoundClip>(name, info.samplerate, info.channels, std::move(samples));
}

std::shared_ptr<SoundClip> SndfileDecoder::Probe(const std::string& path, const std::string& name) {
    SF_INFO info;
    SNDFILE* file = OpenChecked(path, info);
    if (file == nullptr) return nullptr;
    sf_close(file);
    if (info.frames <= 0) {
        Log::Error("Audio: " + path + " holds no samples");
        return nullptr;
    }
    return SoundClip::Streamed(name, path, info.samplerate, info.channels, info.frames);
}

SndfileStream::~SndfileStream() { Close(); }

bool SndfileStream::Open(const std::string& path) {
    // Frees the file of an earlier Open, so one stream can be reused. If this open fails, file_
    // stays null and Read returns 0.
    Close();
    SF_INFO info;
    file_ = OpenChecked(path, info);
    if (file_ == nullptr) return false;
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    return true;
}

void SndfileStream::Close() {
    if (file_ != nullptr) sf_close(file_);
    file_ = nullptr;
}

bool SndfileStream::Rewind() { return file_ != nullptr && sf_seek(file_, 0, SEEK_SET) == 0; }

int64_t SndfileStream::Read(int64_t frames, bool loop, std::vector<int16_t>& out) {
    // Sized for the full request because libsndfile writes straight into it; the unfilled tail is
    // cut off at the end.
    out.assign(static_cast<size_t>(frames) * channels_, 0);
    if (file_ == nullptr) {
        out.clear();
        return 0;
    }
    int64_t filled = 0;
    bool rewound = false;
    // With looping, a request for 16384 frames with 5000 left reads 5000, gets an empty read,
    // rewinds and reads the other 11384.
    while (filled < frames) {
        const sf_count_t got = sf_readf_short(file_, out.data() + filled * channels_, frames - filled);
        if (got > 0) {
            filled += got;
            // Progress allows another rewind, so a file shorter than the request can repeat
            // several times within one call.
            rewound = false;
            continue;
        }
        // A second empty read right after a rewind means an empty or broken file.
        if (!loop || rewound || !Rewind()) break;
        rewound = true;
    }
    out.resize(static_cast<size_t>(filled) * channels_);
    return filled;
}

}  // namespace eng
