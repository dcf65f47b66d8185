#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/recording/SilentAudioDevice.h"

namespace eng {

// A silent device that writes down every Play: which clip, on which voice,
// with what settings. Tests read the record instead of listening.
class RecordingAudioDevice : public SilentAudioDevice {
public:
    struct PlayRecord {
        std::string clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        std::string voice;
        // Volume after the voice's mixer group, at the moment of the play.
        float gain = 1.0f;
    };

    std::string BackendName() const override { return "recording"; }

    const std::vector<PlayRecord>& Plays() const { return plays_; }
    std::vector<PlayRecord> PlaysOf(std::string_view clip) const;
    const PlayRecord* LastPlay() const { return plays_.empty() ? nullptr : &plays_.back(); }
    void ClearPlays() { plays_.clear(); }

protected:
    void OnVoicePlayed(const AudioVoice& voice) override;

private:
    std::vector<PlayRecord> plays_;
};

}  // namespace eng
