#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/VoiceOwner.h"

namespace eng {

class AudioDevice;

// One sound source: a clip with volume, pitch and looping. Voices come from
// AudioDevice::CreateVoice. The base class keeps the state and a playhead that
// advances with Update; backends that really make sound override the hooks and
// report when their output has finished.
class AudioVoice {
public:
    enum class State { Stopped, Playing, Paused };

    explicit AudioVoice(std::string name);
    virtual ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Changing the clip silences the voice; the new clip starts with Play.
    void SetClip(std::shared_ptr<const SoundClip> clip);
    const std::shared_ptr<const SoundClip>& Clip() const { return clip_; }

    // Volume in [0, 1]; pitch is a playback-rate factor, kept in [0.01, 10].
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }

    // Routes the voice through a mixer group (nullptr: straight to the output).
    void SetGroup(std::shared_ptr<AudioMixerGroup> group);
    const std::shared_ptr<AudioMixerGroup>& Group() const { return group_; }
    // What reaches the output: volume times the group's volume.
    float EffectiveGain() const;

    // Starts the clip from its beginning (restarts it when already playing).
    // Without a clip the voice stays stopped.
    void Play();
    // Holds the playhead. Pausing a stopped voice that has a clip parks it at
    // the clip's start, so a later Resume starts it.
    void Pause();
    // Continues a paused voice; does nothing otherwise.
    void Resume();
    void Stop();

    State GetState() const { return state_; }
    // True while the clip sounds: started, not paused, not finished.
    bool IsPlaying() const { return state_ == State::Playing && !OutputFinished(); }
    bool IsPaused() const { return state_ == State::Paused; }
    // Seconds into the clip.
    virtual float Time() const { return position_; }

    // Called by the device once per frame with the real frame time.
    void Update(float dt);

    AudioDevice* Device() const { return device_; }

protected:
    // Hooks for backends; the defaults simulate a voice without output.
    virtual void OnPlay() {}
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void OnStop() {}
    virtual void OnParametersChanged() {}
    // Advances a playing voice; returns false when the clip has finished.
    virtual bool Advance(float dt);
    // The device is going away: free whatever the backend holds.
    virtual void OnDetach() {}
    // Whether real output has already run out since the last Update, so a
    // clip that ended between frames no longer counts as playing.
    virtual bool OutputFinished() const { return false; }

    float position_ = 0.0f;

private:
    friend class AudioDevice;

    std::string name_;
    std::shared_ptr<const SoundClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    State state_ = State::Stopped;
    AudioDevice* device_ = nullptr;
    // The same device, seen through the little a voice asks of it.
    VoiceOwner* owner_ = nullptr;
};

}  // namespace eng
