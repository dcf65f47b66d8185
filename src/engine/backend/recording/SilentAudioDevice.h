#pragma once

#include "engine/audio/AudioDevice.h"

namespace eng {

// Reads sound files for real but sends nothing anywhere: voices keep time as
// if they played. The last resort of AudioDevice::Open and the base of the
// recording device.
class SilentAudioDevice : public AudioDevice {
public:
    std::string BackendName() const override { return "silent"; }
    std::shared_ptr<SoundClip> LoadClip(const std::string& path, const std::string& name, LoadMode mode) override;

protected:
    std::unique_ptr<AudioVoice> MakeVoice(std::string name) override;
};

}  // namespace eng
