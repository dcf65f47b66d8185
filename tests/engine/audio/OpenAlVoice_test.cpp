/*
 * Runs voices against a real OpenAL device, with WAV files written to a temporary directory for
 * each test. Short effects are decoded whole into buffers, while music is only probed and then
 * streamed. The tests follow play state through Update, buffer lifetime, closing the device before
 * its voices, and suspending all output.
 */
#include <gtest/gtest.h>

#include "WavFixture.h"
#include "engine/backend/openal/OpenAlAudioDevice.h"
#include "engine/backend/openal/SndfileDecoder.h"

// These run on OpenAL's null output (the test environment selects it): the
// mixer really runs, nobody hears it.
namespace {

using audio_fixture::TempDir;
using audio_fixture::WriteSineWav;

class OpenAlTest : public ::testing::Test {
protected:
    // GTEST_SKIP returns from SetUp at once, so no files are written and the test body does not
    // run on a machine without a device.
    void SetUp() override {
        device = eng::OpenAlAudioDevice::TryOpen(nullptr);
        if (!device) GTEST_SKIP() << "no OpenAL device";
        WriteSineWav(dir.path / "fx.wav", 2.0f);
        WriteSineWav(dir.path / "music.wav", 3.0f, 2, 44100);
    }
    // Declared before the device so it is destroyed after it: the files stay in place until the
    // device has closed.
    TempDir dir;
    std::unique_ptr<eng::OpenAlAudioDevice> device;
};

TEST_F(OpenAlTest, DecodedClipPlaysPausesAndStops) {
    auto voice = device->CreateVoice("sfx");
    voice->SetClip(eng::SndfileDecoder::Decode((dir.path / "fx.wav").string(), "fx"));
    voice->SetVolume(0.5f);
    voice->SetPitch(1.2f);
    voice->Play();
    // A zero-length update gives the device a pass without advancing any time.
    device->Update(0.0f);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_EQ(device->BufferCount(), 1u);
    voice->Pause();
    device->Update(0.0f);
    EXPECT_TRUE(voice->IsPaused());
    voice->Resume();
    device->Update(0.0f);
    EXPECT_TRUE(voice->IsPlaying());
    voice->Stop();
    device->Update(0.0f);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(OpenAlTest, BufferIsFreedOnceItsClipIsGone) {
    auto voice = device->CreateVoice("sfx");
    // The decoded clip goes straight to the voice and the test keeps no reference, so clearing the
    // voice's clip can release it.
    voice->SetClip(eng::SndfileDecoder::Decode((dir.path / "fx.wav").string(), "fx"));
    voice->Play();
    EXPECT_EQ(device->BufferCount(), 1u);
    voice->SetClip(nullptr);
    // The count is read only after an Update, as freeing is not expected at the moment the clip is
    // dropped.
    device->Update(2.0f);
    EXPECT_EQ(device->BufferCount(), 0u);
}

TEST_F(OpenAlTest, StreamedMusicKeepsPlayingAndParksWhenPausedFirst) {
    auto music = device->CreateVoice("music");
    music->SetClip(eng::SndfileDecoder::Probe((dir.path / "music.wav").string(), "music"));
    music->SetLoop(true);
    music->Pause();  // music switched off: parked at the start
    EXPECT_TRUE(music->IsPaused());
    music->Resume();
    // Ten frames at 60 per second are about 0.17 s, well inside the 3 s file, so this does not
    // reach the loop point.
    for (int i = 0; i < 10; ++i) device->Update(1.0f / 60.0f);
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    // Restarting right after Stop, with no Update between, must work for a stream too.
    music->Play();
    EXPECT_TRUE(music->IsPlaying());
}

TEST_F(OpenAlTest, VoicesSurviveTheDeviceClosingFirst) {
    auto voice = device->CreateVoice("late");
    voice->SetClip(eng::SndfileDecoder::Decode((dir.path / "fx.wav").string(), "fx"));
    voice->Play();
    device.reset();
    voice->Stop();
    voice->Play();
    // The calls on the orphaned voice have no result to compare; reaching this point without a
    // crash is the check.
    SUCCEED();
}

}  // namespace

namespace {

TEST_F(OpenAlTest, SuspendHoldsEverySourceAndResumeLetsThemGoOn) {
    auto fx = device->CreateVoice("sfx");
    fx->SetClip(eng::SndfileDecoder::Decode((dir.path / "fx.wav").string(), "fx"));
    auto music = device->CreateVoice("music");
    music->SetClip(eng::SndfileDecoder::Probe((dir.path / "music.wav").string(), "music"));
    music->SetLoop(true);
    music->Play();
    device->SetSuspended(true);
    fx->Play();  // started in the background: held at its start
    device->Update(0.5f);
    // Suspension is hidden from game code: IsPlaying reports what the game asked for, not whether
    // the source is running.
    for (auto* voice : {fx.get(), music.get()}) {
        EXPECT_TRUE(voice->IsPlaying()) << voice->Name() << ": the game still sees it playing";
    }
    // Half a second was fed in while suspended, yet the playhead has not moved.
    EXPECT_FLOAT_EQ(fx->Time(), 0.0f);
    device->SetSuspended(false);
    device->Update(0.0f);
    EXPECT_TRUE(fx->IsPlaying());
    EXPECT_TRUE(music->IsPlaying());
    // Paused by the game, a voice stays paused through a suspend.
    music->Pause();
    device->SetSuspended(true);
    device->SetSuspended(false);
    // Ending a suspend must not restart every source, or music the player had paused would come
    // back.
    EXPECT_TRUE(music->IsPaused());
}

}  // namespace
