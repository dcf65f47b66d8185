#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/backend/openal/OpenAlBufferSource.h"
#include "engine/backend/openal/SndfileDecoder.h"

namespace eng {

// One OpenAL source. Decoded clips play from a shared buffer; streamed clips
// are decoded a little ahead into a queue of buffers, refilled every frame.
class OpenAlVoice : public AudioVoice {
public:
    // `device` is the OpenAL device making the voice, through what the voice asks of it.
    OpenAlVoice(std::string name, OpenAlBufferSource& device);
    ~OpenAlVoice() override;

    float Time() const override;

protected:
    void OnPlay() override;
    void OnPause() override;
    void OnResume() override;
    void OnStop() override;
    void OnParametersChanged() override;
    bool Advance(float dt) override;
    void OnDetach() override;
    bool OutputFinished() const override;

private:
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamFrames = 16384;

    bool Start();
    void ApplyParameters();
    void Release();
    bool FillAndQueue(unsigned buffer);
    void UnqueueAll();

    OpenAlBufferSource* owner_;
    unsigned source_ = 0;
    bool primed_ = false;
    float appliedGain_ = -1.0f;
    // Streaming state.
    SndfileStream stream_;
    std::array<unsigned, kStreamBuffers> streamBuffers_{};
    bool streamEnded_ = false;
    std::vector<int16_t> scratch_;
};

}  // namespace eng
