/*
 * Checks that mixer groups fade towards a snapshot's volumes as time is fed in through Update, and
 * that voices are scaled by their group. Groups start at full volume, and nothing moves until
 * Update runs. The last test drives the mixer through its device instead of directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/backend/recording/RecordingAudioDevice.h"

namespace {

TEST(AudioMixer, TransitionMovesGroupsLinearlyOverItsDuration) {
    eng::AudioMixer mixer;
    auto music = mixer.Group("Music");
    const eng::AudioMixerSnapshot silent("volDown", {{"Music", 0.0f}});
    mixer.TransitionTo(silent, 2.0f);
    EXPECT_TRUE(mixer.InTransition());
    // A quarter of the 2 s has passed, so the volume has gone from 1 to 0.75.
    mixer.Update(0.5f);
    EXPECT_NEAR(music->Volume(), 0.75f, 1e-5f);
    // 2.5 s in total overshoots the duration; the volume must stop at the target.
    mixer.Update(2.0f);
    EXPECT_FLOAT_EQ(music->Volume(), 0.0f);
    EXPECT_FALSE(mixer.InTransition());
    EXPECT_EQ(mixer.CurrentSnapshot(), "volDown");
}

TEST(AudioMixer, NewTransitionStartsFromTheVolumeReached) {
    eng::AudioMixer mixer;
    auto music = mixer.Group("Music");
    auto other = mixer.Group("Other");
    other->SetVolume(0.3f);
    mixer.TransitionTo(eng::AudioMixerSnapshot("down", {{"Music", 0.0f}}), 1.0f);
    mixer.Update(0.5f);
    // Replaces the first fade halfway, at 0.5. The new one covers 0.5 to 1 in 1 s, so half a
    // second later it reads 0.75.
    mixer.TransitionTo(eng::AudioMixerSnapshot("up", {{"Music", 1.0f}}), 1.0f);
    EXPECT_NEAR(music->Volume(), 0.5f, 1e-5f);
    mixer.Update(0.5f);
    EXPECT_NEAR(music->Volume(), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(other->Volume(), 0.3f) << "groups a snapshot does not name keep their volume";
}

TEST(AudioMixer, ZeroOrBadDurationIsImmediate) {
    for (float seconds : {0.0f, -1.0f, std::nanf("")}) {
        eng::AudioMixer mixer;
        mixer.TransitionTo(eng::AudioMixerSnapshot("down", {{"Music", 0.0f}}), seconds);
        // The group is first fetched after the transition, so the snapshot's volume must reach it
        // even then.
        EXPECT_FLOAT_EQ(mixer.Group("Music")->Volume(), 0.0f);
        EXPECT_FALSE(mixer.InTransition());
    }
}

TEST(AudioMixer, VoicesFollowTheirGroupThroughTheDevice) {
    eng::RecordingAudioDevice device;
    auto voice = device.CreateVoice("bed");
    voice->SetVolume(0.8f);
    voice->SetGroup(device.Mixer().Group("RandomMusic"));
    device.Mixer().TransitionTo(eng::AudioMixerSnapshot("volDown", {{"RandomMusic", 0.0f}}), 1.0f);
    device.Update(0.5f);
    // The group is halfway down at 0.5, and 0.8 * 0.5 = 0.4. The voice's own volume stays at 0.8
    // throughout.
    EXPECT_NEAR(voice->EffectiveGain(), 0.4f, 1e-5f);
    device.Update(0.5f);
    EXPECT_FLOAT_EQ(voice->EffectiveGain(), 0.0f);
    EXPECT_FLOAT_EQ(voice->Volume(), 0.8f);
}

}  // namespace
