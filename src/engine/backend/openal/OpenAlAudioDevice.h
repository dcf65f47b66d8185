#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/openal/OpenAlBufferSource.h"

typedef struct ALCdevice_struct ALCdevice;
typedef struct ALCcontext_struct ALCcontext;

namespace eng {

// Sound through OpenAL Soft. Decoded clips become OpenAL buffers the first
// time a voice plays them; a buffer is freed once nothing holds its clip.
class OpenAlAudioDevice : public AudioDevice, public OpenAlBufferSource {
public:
    // nullptr when the device (nullptr: the default one) cannot be opened.
    static std::unique_ptr<OpenAlAudioDevice> TryOpen(const char* deviceName);
    ~OpenAlAudioDevice() override;

    std::string BackendName() const override;
    bool IsAudible() const override { return true; }
    std::shared_ptr<SoundClip> LoadClip(const std::string& path, const std::string& name, LoadMode mode) override;
    void Update(float dt) override;

    // The buffer holding a decoded clip (0 when OpenAL refuses it).
    unsigned BufferFor(const std::shared_ptr<const SoundClip>& clip) override;
    size_t BufferCount() const { return buffers_.size(); }

    // Whether any OpenAL device was opened in this process; OpenAL Soft picks
    // its driver once, at the first open.
    static bool LibraryStarted();

protected:
    std::unique_ptr<AudioVoice> MakeVoice(std::string name) override;
    // Stops OpenAL's mixing thread while the game is in the background.
    void OnSuspended(bool suspended) override;

private:
    OpenAlAudioDevice(ALCdevice* device, ALCcontext* context);
    void ReleaseUnusedBuffers();

    struct Buffer {
        std::weak_ptr<const SoundClip> clip;
        unsigned id = 0;
    };

    ALCdevice* device_;
    ALCcontext* context_;
    std::string name_;
    std::unordered_map<const SoundClip*, Buffer> buffers_;
    float sinceSweep_ = 0.0f;
};

}  // namespace eng
