#pragma once

namespace eng {

class AudioVoice;

// What a voice asks of the device that made it. The device implements it, so a voice (which the
// device builds on) does not include the device.
class VoiceOwner {
public:
    // The voice is going away; the device stops updating it.
    virtual void ForgetVoice(AudioVoice* voice) = 0;
    // The voice started a clip.
    virtual void VoiceStarted(const AudioVoice& voice) = 0;
    // Whether the device holds every voice (the game is in the background).
    virtual bool HoldsVoices() const = 0;

protected:
    ~VoiceOwner() = default;
};

}  // namespace eng
