/*
 * Sends window events through the platform into a real game loop and checks that the game holds
 * still in the background and goes on afterwards. Two things serve as clocks: a countdown routine
 * on game time and a music voice on a recording audio device. Each test notes or knows their
 * positions, sends the events, runs frames with Run and compares.
 */
#include <gtest/gtest.h>

#include <memory>

#include "UiTestWorld.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Time.h"
#include "engine/ui/GameLoop.h"

namespace eng::testing {
namespace {

// At 1000 mono samples a second, a clip of 60 seconds holds 60000 samples.
std::shared_ptr<const SoundClip> Clip(float seconds) {
    return std::make_shared<SoundClip>("clip", 1000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 1000), 100));
}

// A countdown on game time, like a bomb's on a floor: one step a second.
Routine Countdown(int* left) {
    // The routine keeps only the pointer, so the counter must outlive it.
    while (*left > 0) {
        co_await Wait(1.0f);
        --*left;
    }
}

// The window goes to the background and back through real platform events.
class ActivityTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto device = std::make_unique<RecordingAudioDevice>();
        // The raw pointer is taken before the device is moved into Install; it is good only while
        // that device stays installed.
        audio = device.get();
        saved = AudioDevice::Install(std::move(device));
        music = audio->CreateVoice("music");
        music->SetClip(Clip(60.0f));
        music->Play();
        Root().StartRoutine(Countdown(&left));
    }
    // The order matters: the voice is released before the device that created it, and the loop
    // before the base class takes down its world.
    void TearDown() override {
        loop.reset();
        music.reset();
        AudioDevice::Install(std::move(saved));
        UiTest::TearDown();
    }
    void Send(PlatformEvent::Type type) {
        PlatformEvent e;
        e.type = type;
        platform_.Inject(e);
    }
    // Seconds of 1/60 s frames, drawn when the window is visible.
    void Run(float seconds) { loop->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    std::unique_ptr<GameLoop> loop = std::make_unique<GameLoop>(platform_);
    RecordingAudioDevice* audio = nullptr;
    std::unique_ptr<AudioDevice> saved;
    std::unique_ptr<AudioVoice> music;
    // More seconds than the tests run, so the countdown never stops by reaching zero.
    int left = 100;
};

TEST_F(ActivityTest, LosingFocusOrMinimisingHoldsSoundAndCountdownsUntilBack) {
    struct Case {
        const char* what;
        std::vector<PlatformEvent::Type> away;
        std::vector<PlatformEvent::Type> back;
        bool draws;  // frames while away still draw
    };
    using T = PlatformEvent::Type;
    // Without focus the window is still visible and keeps drawing; a hidden one does not. The last
    // case has two reasons to be away.
    const Case cases[] = {
        {"focus lost", {T::FocusLost}, {T::FocusGained}, true},
        {"minimised", {T::Hidden}, {T::Shown}, false},
        {"minimised, then focus back first", {T::FocusLost, T::Hidden}, {T::FocusGained, T::Shown}, false},
    };
    for (const Case& c : cases) {
        Run(2.0f);
        const int leftBefore = left;
        const float musicBefore = music->Time();
        const auto drawnBefore = loop->FramesDrawn();
        for (T t : c.away) Send(t);
        // Three seconds would take about three steps off a countdown that was still running.
        Run(3.0f);
        EXPECT_TRUE(loop->Activity().InBackground()) << c.what;
        EXPECT_TRUE(audio->Suspended()) << c.what;
        EXPECT_EQ(left, leftBefore) << c.what << ": the countdown stands still";
        EXPECT_FLOAT_EQ(music->Time(), musicBefore) << c.what << ": the music holds";
        EXPECT_TRUE(music->GetState() == AudioVoice::State::Playing) << c.what << ": and still counts as playing";
        EXPECT_EQ(loop->FramesDrawn() > drawnBefore, c.draws) << c.what;

        // Back after the last of the events: everything goes on from where it stood.
        for (size_t i = 0; i + 1 < c.back.size(); ++i) Send(c.back[i]);
        Run(0.5f);
        // With two reasons to be away, regaining focus alone must not resume while the window is
        // hidden.
        if (c.back.size() > 1) {
            EXPECT_TRUE(loop->Activity().InBackground()) << c.what << ": still half away";
        }
        Send(c.back.back());
        Run(2.0f);
        EXPECT_FALSE(loop->Activity().InBackground()) << c.what;
        EXPECT_FALSE(audio->Suspended()) << c.what;
        // The hold must not leave a changed time scale behind.
        EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f) << c.what;
        EXPECT_LT(left, leftBefore) << c.what << ": the countdown goes on";
        EXPECT_GT(music->Time(), musicBefore) << c.what;
    }
}

TEST_F(ActivityTest, SoundStartedInTheBackgroundWaitsAtItsStart) {
    Send(PlatformEvent::Type::FocusLost);
    // Lets the loop take in the focus loss before the voice is created.
    Run(0.1f);
    auto effect = audio->CreateVoice("effect");
    effect->SetClip(Clip(1.0f));
    effect->Play();
    Run(2.0f);
    EXPECT_FLOAT_EQ(effect->Time(), 0.0f);
    // Paused by the game while away, it stays paused on return.
    music->Pause();
    Send(PlatformEvent::Type::FocusGained);
    Run(0.5f);
    // Half a second has passed since the return; the margin leaves room for a few frames.
    EXPECT_GT(effect->Time(), 0.4f);
    // Coming back lifts only the hold of the background, not a pause the game asked for.
    EXPECT_TRUE(music->IsPaused());
}

}  // namespace
}  // namespace eng::testing
