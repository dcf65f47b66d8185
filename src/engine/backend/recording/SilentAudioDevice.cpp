/*
 * Loads clips through SndfileDecoder, reading only format and length for streamed ones, and hands
 * out plain AudioVoice objects that drive no output.
 */
#include "engine/backend/recording/SilentAudioDevice.h"

#include "engine/backend/openal/SndfileDecoder.h"

namespace eng {

std::shared_ptr<SoundClip> SilentAudioDevice::LoadClip(const std::string& path, const std::string& name,
                                                       LoadMode mode) {
    return mode == LoadMode::Stream ? SndfileDecoder::Probe(path, name) : SndfileDecoder::Decode(path, name);
}

std::unique_ptr<AudioVoice> SilentAudioDevice::MakeVoice(std::string name) {
    return std::make_unique<AudioVoice>(std::move(name));
}

}  // namespace eng
