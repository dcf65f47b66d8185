/*
 * Checks the play, pause, loop and range rules of a voice on the recording device, which needs no
 * sound hardware. Time moves only when a test calls Update, so the playhead can be predicted
 * exactly. Each Play that starts a clip is also logged with the settings of that moment, and the
 * later tests read that log.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/recording/RecordingAudioDevice.h"

namespace {

// One second of silence-shaped samples at 1000 Hz: durations are easy to read.
std::shared_ptr<const eng::SoundClip> ClipOf(float seconds, std::string name = "clip") {
    // The sample count is seconds times the 1000 Hz rate, so ClipOf(1.0f) holds 1000 mono samples.
    return std::make_shared<eng::SoundClip>(std::move(name), 1000,
                                            1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

// The device is declared before the voice because the voice's initializer uses it; members are
// destroyed in reverse, so the voice goes first.
class VoiceTest : public ::testing::Test {
protected:
    eng::RecordingAudioDevice device;
    std::unique_ptr<eng::AudioVoice> voice = device.CreateVoice("v");
};

TEST_F(VoiceTest, PlaysForTheClipLengthScaledByPitch) {
    voice->SetClip(ClipOf(1.0f));
    voice->Play();
    device.Update(0.9f);
    EXPECT_TRUE(voice->IsPlaying());
    device.Update(0.2f);
    EXPECT_FALSE(voice->IsPlaying());

    voice->SetPitch(2.0f);
    voice->Play();
    // At pitch 2 the playhead moves 0.9 s here, just short of the end; the next 0.1 s takes it to
    // 1.1 s.
    device.Update(0.45f);
    EXPECT_TRUE(voice->IsPlaying());
    device.Update(0.1f);
    EXPECT_FALSE(voice->IsPlaying()) << "pitch 2 halves the time a clip sounds";
}

TEST_F(VoiceTest, LoopingVoiceWrapsInsteadOfEnding) {
    voice->SetClip(ClipOf(1.0f));
    voice->SetLoop(true);
    voice->Play();
    // 2.5 s over a 1 s clip is two full loops and a half, which leaves the playhead at 0.5.
    device.Update(2.5f);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_NEAR(voice->Time(), 0.5f, 1e-4f);
}

TEST_F(VoiceTest, PauseHoldsThePlayheadAndResumeContinues) {
    voice->SetClip(ClipOf(1.0f));
    voice->Play();
    device.Update(0.4f);
    voice->Pause();
    // Far longer than the clip, so a playhead that kept moving would have ended it.
    device.Update(5.0f);
    EXPECT_TRUE(voice->IsPaused());
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_NEAR(voice->Time(), 0.4f, 1e-4f);
    voice->Resume();
    // 0.4 s before the pause plus 0.5 s gives 0.9 s, still sounding; another 0.2 s passes the end.
    device.Update(0.5f);
    EXPECT_TRUE(voice->IsPlaying());
    device.Update(0.2f);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(VoiceTest, PausingAStoppedVoiceParksItSoResumeStartsIt) {
    voice->SetClip(ClipOf(1.0f));
    voice->Pause();
    EXPECT_TRUE(voice->IsPaused());
    voice->Resume();
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_FLOAT_EQ(voice->Time(), 0.0f);
}

TEST_F(VoiceTest, NothingStartsWithoutAClipAndResumeOnlyWakesPausedVoices) {
    voice->Play();
    // Without a clip, Pause does not park the voice, so the Resume below has nothing to wake.
    voice->Pause();
    voice->Resume();
    EXPECT_FALSE(voice->IsPlaying());
    EXPECT_FALSE(voice->IsPaused());

    voice->SetClip(ClipOf(1.0f));
    voice->Resume();
    EXPECT_FALSE(voice->IsPlaying()) << "a stopped voice is not resumed";
    // The Play without a clip must not be logged either.
    EXPECT_TRUE(device.Plays().empty());
}

TEST_F(VoiceTest, ChangingTheClipStopsWhatSounds) {
    voice->SetClip(ClipOf(1.0f));
    voice->Play();
    voice->SetClip(ClipOf(1.0f, "other"));
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(VoiceTest, SettingsAreKeptInRange) {
    struct Case {
        float volume, pitch;
        float wantVolume, wantPitch;
    };
    // Volume is held to 0..1 and pitch to 0.01..10. NaN needs its own rule, since it fails every
    // ordered comparison: volume becomes 0 and pitch 1.
    for (const Case& c : std::vector<Case>{{1.5f, 0.0f, 1.0f, 0.01f},
                                           {-1.0f, 50.0f, 0.0f, 10.0f},
                                           {std::nanf(""), std::nanf(""), 0.0f, 1.0f},
                                           {0.35f, 1.3f, 0.35f, 1.3f}}) {
        voice->SetVolume(c.volume);
        voice->SetPitch(c.pitch);
        EXPECT_FLOAT_EQ(voice->Volume(), c.wantVolume);
        EXPECT_FLOAT_EQ(voice->Pitch(), c.wantPitch);
    }
}

TEST_F(VoiceTest, RecordsEveryPlayWithItsSettings) {
    // The trailing space is deliberate in the check below: names are logged exactly as given.
    auto other = device.CreateVoice("sfxSource_1 ");
    voice->SetClip(ClipOf(1.0f, "CoinPickup"));
    voice->SetVolume(0.5f);
    voice->SetPitch(1.2f);
    voice->Play();
    voice->Play();  // a restart is a new play
    other->SetClip(ClipOf(1.0f, "Button"));
    other->SetLoop(true);
    other->Play();

    ASSERT_EQ(device.Plays().size(), 3u);
    const auto& first = device.Plays()[0];
    EXPECT_EQ(first.clip, "CoinPickup");
    EXPECT_EQ(first.voice, "v");
    EXPECT_FLOAT_EQ(first.volume, 0.5f);
    EXPECT_FLOAT_EQ(first.pitch, 1.2f);
    EXPECT_FALSE(first.loop);
    EXPECT_EQ(device.LastPlay()->voice, "sfxSource_1 ");
    EXPECT_TRUE(device.LastPlay()->loop);
    EXPECT_EQ(device.PlaysOf("CoinPickup").size(), 2u);
}

TEST(AudioDeviceLifetime, VoicesOutlivingTheirDeviceStaySafe) {
    auto device = std::make_unique<eng::RecordingAudioDevice>();
    auto voice = device->CreateVoice("late");
    voice->SetClip(ClipOf(1.0f));
    voice->Play();
    EXPECT_EQ(device->VoiceCount(), 1u);
    device.reset();
    // The voice sees a null device once its device is gone, and the calls after this must cope
    // with that.
    EXPECT_EQ(voice->Device(), nullptr);
    voice->Stop();
    voice->Play();
    voice.reset();

    eng::RecordingAudioDevice other;
    { auto shortLived = other.CreateVoice("gone"); }
    // The voice left its scope above, so its destruction must have taken it off the device's
    // count.
    EXPECT_EQ(other.VoiceCount(), 0u);
}

}  // namespace
