#pragma once

#include <cstdint>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioVoice.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/VoiceOwner.h"

namespace eng {

// The sound output: makes voices, decodes sound files, owns the mixer. The game
// installs one device at start-up (Install) and every audio user reaches it
// through Current(). The frame loop calls Update once per frame.
class AudioDevice : private VoiceOwner {
public:
    enum class LoadMode { Decode, Stream };

    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The best output this machine has: the default OpenAL device, else
    // OpenAL's null output, else a silent device; one warning when it falls
    // back. Defined by the OpenAL backend.
    static std::unique_ptr<AudioDevice> Open();

    // Tries each opener in turn and returns the first device one yields. When
    // the first opener fails, exactly one warning names what was used instead.
    // The last resort must always succeed.
    struct Opener {
        std::string description;
        std::function<std::unique_ptr<AudioDevice>()> open;
    };
    static std::unique_ptr<AudioDevice> OpenFirst(const std::vector<Opener>& openers);

    // The installed device. Without one, a device that plays nothing and
    // decodes nothing (with a warning the first time).
    static AudioDevice& Current();
    static bool HasCurrent();
    // Makes `device` current; returns the one it replaces.
    static std::unique_ptr<AudioDevice> Install(std::unique_ptr<AudioDevice> device);
    static std::unique_ptr<AudioDevice> Uninstall();
    // Counts the changes of the installed device, so an answer had from one
    // device (no clip for this path) is known to be stale once it moves.
    static std::uint64_t Changes();

    virtual std::string BackendName() const = 0;
    // False for devices whose output nobody hears (null, silent, recording).
    virtual bool IsAudible() const { return false; }
    // False for the device that decodes nothing: sound requests then stay
    // quiet instead of logging every file they would have read.
    virtual bool ReadsSounds() const { return true; }

    std::unique_ptr<AudioVoice> CreateVoice(std::string name);

    // Reads a sound file. Decode: all its samples; Stream: only what the
    // voice needs to decode it while playing. nullptr when the file cannot be
    // read (the device logs why).
    virtual std::shared_ptr<SoundClip> LoadClip(const std::string& path, const std::string& name,
                                                LoadMode mode) = 0;

    AudioMixer& Mixer() { return mixer_; }

    // Advances mixer moves and every voice by the real frame time. Suspended,
    // nothing advances.
    virtual void Update(float dt);

    // Holds every sounding voice where it is (the game went to the background)
    // and lets them go on again. The voices keep their own state, so game code
    // that asks whether music plays sees no difference; a clip started while
    // suspended waits, held at its start.
    void SetSuspended(bool suspended);
    bool Suspended() const { return suspended_; }

    size_t VoiceCount() const { return voices_.size(); }

protected:
    AudioDevice() = default;
    virtual std::unique_ptr<AudioVoice> MakeVoice(std::string name) = 0;
    // A voice of this device started a clip.
    virtual void OnVoicePlayed(const AudioVoice& /*voice*/) {}
    // After the voices were held (true) or let go again (false): a backend may
    // stop its output altogether while nothing can sound.
    virtual void OnSuspended(bool /*suspended*/) {}
    // Detaches every voice; backends call it before tearing down their output.
    void DetachVoices();
    const std::vector<AudioVoice*>& Voices() const { return voices_; }

private:
    void Unregister(AudioVoice* voice);
    void VoicePlayed(const AudioVoice& voice) { OnVoicePlayed(voice); }
    void ForgetVoice(AudioVoice* voice) override { Unregister(voice); }
    void VoiceStarted(const AudioVoice& voice) override { VoicePlayed(voice); }
    bool HoldsVoices() const override { return Suspended(); }

    AudioMixer mixer_;
    std::vector<AudioVoice*> voices_;
    bool suspended_ = false;
};

// Plays nothing and decodes nothing: what Current() gives when no device was
// installed, so audio calls never need a null check.
class NullAudioDevice : public AudioDevice {
public:
    std::string BackendName() const override { return "none"; }
    bool ReadsSounds() const override { return false; }
    std::shared_ptr<SoundClip> LoadClip(const std::string& path, const std::string& name,
                                        LoadMode mode) override;

protected:
    std::unique_ptr<AudioVoice> MakeVoice(std::string name) override;
};

}  // namespace eng
