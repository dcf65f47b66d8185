/*
 * Checks how an audio device is chosen from an ordered list of openers and how the process-wide
 * current device is swapped. Fake openers either count a try and return null or hand back a
 * recording device, so the tests can tell which ones ran. A log capture created before each
 * opening counts the warnings it causes.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/openal/OpenAlAudioDevice.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/Log.h"

namespace {

using Opener = eng::AudioDevice::Opener;

// The lambda keeps the raw tries pointer, so the counter must outlive the opener; here both are
// locals of the same test.
Opener Failing(std::string what, int* tries) {
    return {std::move(what), [tries]() -> std::unique_ptr<eng::AudioDevice> {
                ++*tries;
                return nullptr;
            }};
}

Opener Working(std::string what) {
    return {std::move(what), [] { return std::make_unique<eng::RecordingAudioDevice>(); }};
}

size_t Warnings(const eng::LogCapture& log) {
    size_t n = 0;
    for (const auto& entry : log.Entries()) n += entry.level == eng::LogLevel::Warning ? 1 : 0;
    return n;
}

TEST(AudioDeviceOpen, FirstWorkingOpenerWinsWithOneWarningOnFallback) {
    struct Case {
        int failingBefore;
        size_t warnings;
    };
    // Two failures still give one warning: the fallback is reported once, not once per failed
    // opener.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}}) {
        eng::LogCapture log;
        int tries = 0;
        std::vector<Opener> openers;
        // Only two names exist, so failingBefore must not exceed 2.
        const char* names[] = {"the sound card", "the null output"};
        for (int i = 0; i < c.failingBefore; ++i) openers.push_back(Failing(names[i], &tries));
        openers.push_back(Working("a silent device"));
        auto device = eng::AudioDevice::OpenFirst(openers);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->BackendName(), "recording");
        // Working does not count itself, so this equals the number of failures that came before
        // it.
        EXPECT_EQ(tries, c.failingBefore);
        EXPECT_EQ(Warnings(log), c.warnings) << c.failingBefore << " failing openers";
        if (c.failingBefore > 0) {
            EXPECT_TRUE(log.Contains("the sound card"));
            EXPECT_TRUE(log.Contains("a silent device"));
        }
    }
}

TEST(AudioDeviceOpen, NothingOpensMeansANullDeviceAndOneWarning) {
    eng::LogCapture log;
    int tries = 0;
    auto device = eng::AudioDevice::OpenFirst({Failing("a", &tries), Failing("b", &tries)});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->BackendName(), "none");
    EXPECT_EQ(Warnings(log), 1u);
    // The fallback device must still hand out a usable voice, so callers need no null check; Play
    // on it simply starts nothing.
    auto voice = device->CreateVoice("x");
    voice->Play();
    EXPECT_FALSE(voice->IsPlaying());
}

// Build machines have no sound card: OpenAL's null output must still be
// found, directly when the environment selects it (no warning), otherwise as
// the one fallback.
TEST(AudioDeviceOpen, OpensOpenAlOnThisMachine) {
    const bool driverChosen = std::getenv("ALSOFT_DRIVERS") != nullptr;
    eng::LogCapture log;
    auto device = eng::AudioDevice::Open();
    ASSERT_NE(device, nullptr);
    // rfind with position 0 matches only at the start, so any suffix after "openal" is accepted.
    EXPECT_EQ(device->BackendName().rfind("openal", 0), 0u) << device->BackendName();
    EXPECT_TRUE(device->IsAudible());
    if (driverChosen) {
        EXPECT_EQ(Warnings(log), 0u);
    } else {
        EXPECT_LE(Warnings(log), 1u);
    }
}

TEST(AudioDeviceCurrent, InstallReplacesAndFallbackIsSafe) {
    // Takes the current device out so the test starts with none; it must be put back at the end
    // for later tests.
    auto saved = eng::AudioDevice::Uninstall();
    EXPECT_FALSE(eng::AudioDevice::HasCurrent());
    EXPECT_EQ(eng::AudioDevice::Current().BackendName(), "none");

    // The raw pointer is kept only to compare identity. Ownership goes to Install and comes back
    // in the last swap, where back frees the device.
    auto* recording = new eng::RecordingAudioDevice();
    EXPECT_EQ(eng::AudioDevice::Install(std::unique_ptr<eng::AudioDevice>(recording)), nullptr);
    EXPECT_EQ(&eng::AudioDevice::Current(), recording);
    auto back = eng::AudioDevice::Install(std::move(saved));
    EXPECT_EQ(back.get(), recording);
}

}  // namespace
