/*
 * Plays voices through an OpenAL device and context, which TryOpen acquires and the destructor
 * releases. A decoded clip gets one OpenAL buffer, made when BufferFor is first asked and then
 * shared by later requests. buffers_ is keyed by clip address and watches each clip weakly, so it
 * doesn't prolong a clip's life; Update sweeps out the buffers of dead clips from time to time.
 * Streamed clips get no buffer here.
 */
#include "engine/backend/openal/OpenAlAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/backend/openal/OpenAlVoice.h"
#include "engine/backend/openal/SndfileDecoder.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// Set by TryOpen before the outcome is known, since even a failed open can make OpenAL Soft settle
// its driver. AudioDevice::Open reads it to tell whether ALSOFT_DRIVERS can still have an effect.
bool g_libraryStarted = false;

// Sweeping for unused buffers every frame would be wasted work.
constexpr float kSweepInterval = 2.0f;

}  // namespace

bool OpenAlAudioDevice::LibraryStarted() { return g_libraryStarted; }

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::TryOpen(const char* deviceName) {
    g_libraryStarted = true;
    ALCdevice* device = alcOpenDevice(deviceName);
    if (device == nullptr) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        // The context goes before its device, which can't be closed while it still has contexts.
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlAudioDevice>(new OpenAlAudioDevice(device, context));
}

OpenAlAudioDevice::OpenAlAudioDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = name != nullptr ? name : "OpenAL";
    Log::Info("Audio: OpenAL output \"" + name_ + "\"");
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    // AL calls act on the current context. Voices detach before the buffers go because OpenAL
    // won't delete a buffer still attached to a source, and the context must not be current when
    // it is destroyed.
    alcMakeContextCurrent(context_);
    DetachVoices();
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

std::string OpenAlAudioDevice::BackendName() const { return "openal: " + name_; }

std::shared_ptr<SoundClip> OpenAlAudioDevice::LoadClip(const std::string& path, const std::string& name,
                                                       LoadMode mode) {
    return mode == LoadMode::Stream ? SndfileDecoder::Probe(path, name) : SndfileDecoder::Decode(path, name);
}

std::unique_ptr<AudioVoice> OpenAlAudioDevice::MakeVoice(std::string name) {
    return std::make_unique<OpenAlVoice>(std::move(name), *this);
}

void OpenAlAudioDevice::Update(float dt) {
    AudioDevice::Update(dt);
    // A negative or NaN dt adds nothing. With dt 0.5, each fourth call reaches 2.0 and sweeps.
    sinceSweep_ += dt > 0.0f ? dt : 0.0f;
    if (sinceSweep_ >= kSweepInterval) {
        sinceSweep_ = 0.0f;
        ReleaseUnusedBuffers();
    }
}

unsigned OpenAlAudioDevice::BufferFor(const std::shared_ptr<const SoundClip>& clip) {
    // 0 is OpenAL's name for no buffer; the failures below return it too.
    if (!clip || clip->IsStreamed() || clip->Samples().empty()) return 0;
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
        if (it->second.clip.lock() == clip) return it->second.id;
        // The address was reused by a new clip: the old buffer is stale. Voices
        // playing it have already let go of their clip, so it is free.
        alDeleteBuffers(1, &it->second.id);
        buffers_.erase(it);
    }
    // Clears any older error so that the check after alGenBuffers speaks for that call alone.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: OpenAL could not create a buffer for " + clip->Name());
        return 0;
    }
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto samples = clip->Samples();
    alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size_bytes()), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: OpenAL refused the samples of " + clip->Name());
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_[clip.get()] = Buffer{clip, id};
    return id;
}

void OpenAlAudioDevice::ReleaseUnusedBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Voices hold their clip by shared_ptr, so an expired clip has no voice left playing its
        // buffer.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.id);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlAudioDevice::OnSuspended(bool suspended) {
    // Held sources make no sound, but the mixer would still wake many times a
    // second to mix silence; the pause extension stops it.
    if (!device_ || !alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) return;
    // Extension functions are looked up at run time; a null result skips the call.
    if (suspended) {
        if (auto pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT")))
            pause(device_);
    } else if (auto resume =
                   reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device_, "alcDeviceResumeSOFT"))) {
        resume(device_);
    }
}

}  // namespace eng
