#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace eng {

namespace {

// A static inside the function is built on first use, so callers do not depend on the order in
// which globals are set up.
std::unique_ptr<AudioDevice>& InstalledSlot() {
    static std::unique_ptr<AudioDevice> slot;
    return slot;
}

std::uint64_t g_deviceChanges = 0;

}  // namespace

// The backend's own part is already destroyed here, so voices that need its output must be
// detached earlier, in the backend's destructor. This second call then finds an empty list.
AudioDevice::~AudioDevice() { DetachVoices(); }

std::unique_ptr<AudioDevice> AudioDevice::OpenFirst(const std::vector<Opener>& openers) {
    for (size_t i = 0; i < openers.size(); ++i) {
        // An opener without a function counts as failed. If the second of three succeeds, the
        // warning names the first and the second.
        std::unique_ptr<AudioDevice> device = openers[i].open ? openers[i].open() : nullptr;
        if (!device) continue;
        if (i > 0) {
            Log::Warning("Audio: " + openers[0].description + " is not available; using " +
                         openers[i].description + " instead");
        }
        return device;
    }
    Log::Warning("Audio: no output could be opened; the game plays silently");
    return std::make_unique<NullAudioDevice>();
}

AudioDevice& AudioDevice::Current() {
    if (InstalledSlot()) return *InstalledSlot();
    // Never put in the slot, so HasCurrent stays false and the change count does not move.
    static NullAudioDevice fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("Audio: no audio device installed; sounds are silent");
    }
    return fallback;
}

bool AudioDevice::HasCurrent() { return InstalledSlot() != nullptr; }

// The old device goes to the caller with its voices still attached; dropping the result destroys
// it and detaches them.
std::unique_ptr<AudioDevice> AudioDevice::Install(std::unique_ptr<AudioDevice> device) {
    std::unique_ptr<AudioDevice> previous = std::move(InstalledSlot());
    InstalledSlot() = std::move(device);
    ++g_deviceChanges;
    return previous;
}

std::unique_ptr<AudioDevice> AudioDevice::Uninstall() {
    // Counted even when the slot was already empty.
    ++g_deviceChanges;
    return std::move(InstalledSlot());
}

std::uint64_t AudioDevice::Changes() { return g_deviceChanges; }

std::unique_ptr<AudioVoice> AudioDevice::CreateVoice(std::string name) {
    // The backend must return a real voice, as the result is used unchecked.
    std::unique_ptr<AudioVoice> voice = MakeVoice(std::move(name));
    voice->device_ = this;
    voice->owner_ = this;
    voices_.push_back(voice.get());
    return voice;
}

void AudioDevice::Update(float dt) {
    if (suspended_) return;
    mixer_.Update(dt);
    // A voice must not be created or destroyed from within this loop, since that would change the
    // list being walked.
    for (AudioVoice* voice : voices_) voice->Update(dt);
}

void AudioDevice::SetSuspended(bool suspended) {
    // Repeating the current state does nothing, so no voice is paused or resumed twice.
    if (suspended == suspended_) return;
    suspended_ = suspended;
    for (AudioVoice* voice : voices_) {
        if (voice->GetState() != AudioVoice::State::Playing) continue;
        if (suspended)
            voice->OnPause();
        else
            voice->OnResume();
    }
    OnSuspended(suspended);
}

void AudioDevice::DetachVoices() {
    for (AudioVoice* voice : voices_) {
        // The voice is told while it can still reach its device. The pointers are then cleared,
        // because a voice may outlive the device and must not call back into it.
        voice->OnDetach();
        voice->device_ = nullptr;
        voice->owner_ = nullptr;
    }
    voices_.clear();
}

void AudioDevice::Unregister(AudioVoice* voice) {
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

// Silence was already announced (once) when this device was chosen; one line
// per sound file on top of it would only bury the log.
std::shared_ptr<SoundClip> NullAudioDevice::LoadClip(const std::string& /*path*/, const std::string& /*name*/,
                                                     LoadMode /*mode*/) {
    return nullptr;
}

std::unique_ptr<AudioVoice> NullAudioDevice::MakeVoice(std::string name) {
    return std::make_unique<AudioVoice>(std::move(name));
}

}  // namespace eng
