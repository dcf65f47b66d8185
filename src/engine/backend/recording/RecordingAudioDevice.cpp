/*
 * Appends a snapshot of the voice's settings whenever OnVoicePlayed is called, and picks records
 * out by clip name.
 */
#include "engine/backend/recording/RecordingAudioDevice.h"

namespace eng {

std::vector<RecordingAudioDevice::PlayRecord> RecordingAudioDevice::PlaysOf(std::string_view clip) const {
    std::vector<PlayRecord> found;
    for (const PlayRecord& play : plays_) {
        if (play.clip == clip) found.push_back(play);
    }
    return found;
}

void RecordingAudioDevice::OnVoicePlayed(const AudioVoice& voice) {
    // A play without a clip is still recorded, under an empty clip name.
    plays_.push_back(PlayRecord{voice.Clip() ? voice.Clip()->Name() : std::string(), voice.Volume(), voice.Pitch(),
                                voice.Loop(), voice.Name(), voice.EffectiveGain()});
}

}  // namespace eng
