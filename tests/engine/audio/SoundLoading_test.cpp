/*
 * Checks sound loading from the decoder up to the cache, on small WAV files written into a
 * temporary folder. The decoder and stream tests call their classes directly, while the fixture
 * points the shared SoundStore at that folder. A background load goes from LoadAsync to a decode
 * on another thread, and its callback runs only when MainThread::Pump is called. The store, the
 * device and the assets folder are process-wide, so the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "WavFixture.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundStore.h"
#include "engine/backend/openal/SndfileDecoder.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace {

using audio_fixture::TempDir;
using audio_fixture::WriteSineWav;

TEST(SndfileDecoder, DecodesMonoAndStereoPcm) {
    TempDir dir;
    WriteSineWav(dir.path / "mono.wav", 0.5f, 1, 22050);
    WriteSineWav(dir.path / "stereo.wav", 0.25f, 2, 44100);

    auto mono = eng::SndfileDecoder::Decode((dir.path / "mono.wav").string(), "mono");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->Name(), "mono");
    EXPECT_EQ(mono->Channels(), 1);
    EXPECT_EQ(mono->SampleRate(), 22050);
    EXPECT_EQ(mono->Frames(), 11025);
    EXPECT_NEAR(mono->DurationSeconds(), 0.5f, 1e-4f);
    // The fixture's sine has an amplitude of 16000, so the peak is 16000 / 32768, about 0.488, and
    // the RMS of a sine is that over the square root of two, about 0.345.
    EXPECT_NEAR(mono->Peak(), 16000.0f / 32768.0f, 0.01f);
    EXPECT_NEAR(mono->Rms(), 16000.0f / 32768.0f / std::sqrt(2.0f), 0.01f);

    auto stereo = eng::SndfileDecoder::Decode((dir.path / "stereo.wav").string(), "stereo");
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->Channels(), 2);
    // Samples are counted per channel: 0.25 s at 44100 Hz is 11025 frames, hence 22050 samples.
    EXPECT_EQ(stereo->Samples().size(), static_cast<size_t>(stereo->Frames() * 2));

    // Probe reports the same length as a full decode but keeps no samples, which is what marks a
    // clip as streamed.
    auto probed = eng::SndfileDecoder::Probe((dir.path / "stereo.wav").string(), "music");
    ASSERT_NE(probed, nullptr);
    EXPECT_TRUE(probed->IsStreamed());
    EXPECT_TRUE(probed->Samples().empty());
    EXPECT_EQ(probed->Frames(), stereo->Frames());
}

TEST(SndfileDecoder, UnreadableFilesAreLoggedNotThrown) {
    TempDir dir;
    std::ofstream(dir.path / "junk.ogg") << "this is not a sound";
    std::ofstream(dir.path / "empty.wav");
    // Three ways to fail: bytes that are no sound, a file of zero length and a file that does not
    // exist. The capture is made anew for each name, so an error from one cannot satisfy the check
    // for the next.
    for (const char* name : {"junk.ogg", "empty.wav", "absent.wav"}) {
        eng::LogCapture log;
        EXPECT_EQ(eng::SndfileDecoder::Decode((dir.path / name).string(), "x"), nullptr) << name;
        EXPECT_EQ(eng::SndfileDecoder::Probe((dir.path / name).string(), "x"), nullptr) << name;
        EXPECT_TRUE(log.Contains(name, eng::LogLevel::Error)) << name;
    }
}

TEST(SndfileStream, LoopingReadWrapsWithoutAGap) {
    TempDir dir;
    WriteSineWav(dir.path / "short.wav", 0.1f, 1, 1000);  // 100 frames
    eng::SndfileStream stream;
    ASSERT_TRUE(stream.Open((dir.path / "short.wav").string()));
    std::vector<int16_t> out;
    // The 250 frames are the whole file twice plus its first 50, which leaves the read position at
    // frame 50. That is why the next read, without looping, gets only the remaining 50.
    EXPECT_EQ(stream.Read(250, true, out), 250);
    EXPECT_EQ(out.size(), 250u);
    EXPECT_EQ(out[100], out[0]) << "frame 100 is the first frame again";
    EXPECT_EQ(stream.Read(250, false, out), 50) << "without looping the read stops at the end";
    EXPECT_EQ(stream.Read(10, false, out), 0);
}

class SoundStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedAssets = eng::App::AssetsFolder();
        eng::App::SetAssetsFolder(dir.path.string());
        std::filesystem::create_directories(dir.path / "sounds");
        WriteSineWav(dir.path / "sounds" / "Coin.wav", 0.2f);
        // Install hands back the device it replaces, which is kept so that TearDown can return it.
        savedDevice = eng::AudioDevice::Install(std::make_unique<eng::RecordingAudioDevice>());
        eng::SoundStore::Instance().Clear();
    }
    void TearDown() override {
        // Background work ends first, because it may still queue callbacks; only then does
        // clearing the queue drop them all. Those callbacks and the test's decoder refer to locals
        // of the test body, so neither may be left for the next test.
        eng::SoundStore::Instance().WaitIdle();
        eng::MainThread::Clear();
        eng::SoundStore::Instance().SetDecoder(nullptr);
        eng::SoundStore::Instance().Clear();
        eng::AudioDevice::Install(std::move(savedDevice));
        eng::App::SetAssetsFolder(savedAssets);
    }
    TempDir dir;
    std::string savedAssets;
    std::unique_ptr<eng::AudioDevice> savedDevice;
};

TEST_F(SoundStoreTest, LoadsOnceAndNamesTheClipAfterTheFile) {
    auto& store = eng::SoundStore::Instance();
    auto first = store.Load("sounds/Coin.wav");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Coin");
    EXPECT_FALSE(first->IsStreamed());
    // With the file gone, a second read of the disk could not succeed, so the same pointer must
    // come from the store.
    std::filesystem::remove(dir.path / "sounds" / "Coin.wav");
    EXPECT_EQ(store.Load("sounds/Coin.wav"), first) << "served from the cache";

    WriteSineWav(dir.path / "sounds" / "Track.wav", 0.5f);
    auto streamed = store.Stream("sounds/Track.wav");
    ASSERT_NE(streamed, nullptr);
    EXPECT_TRUE(streamed->IsStreamed());
}

TEST_F(SoundStoreTest, MissingAndEscapingPathsAreLoggedOnceAndYieldNull) {
    auto& store = eng::SoundStore::Instance();
    // A missing file, a path that climbs out of the folder, an absolute path and an empty one.
    // Each is asked for twice and may log one error in total, so the store has to remember
    // failures as well.
    for (const char* path : {"sounds/Nope.ogg", "../outside.wav", "/etc/passwd", ""}) {
        eng::LogCapture log;
        EXPECT_EQ(store.Load(path), nullptr) << path;
        EXPECT_EQ(store.Load(path), nullptr) << path;
        size_t errors = 0;
        for (const auto& e : log.Entries()) errors += e.level == eng::LogLevel::Error ? 1 : 0;
        EXPECT_EQ(errors, 1u) << path;
    }
}

TEST_F(SoundStoreTest, LoadAsyncDecodesOnceOffTheFrameThreadAndDeliversThroughThePump) {
    auto& store = eng::SoundStore::Instance();
    eng::MainThread::Clear();
    // These two are atomic because the decoder writes them from another thread. The list and flag
    // used by the callback below are plain, as it is expected to run on this thread.
    std::atomic<int> decodes{0};
    std::atomic<bool> decodedOnFrameThread{false};
    const auto frameThread = std::this_thread::get_id();
    store.SetDecoder([&](const std::string& path, const std::string& name) {
        ++decodes;
        if (std::this_thread::get_id() == frameThread) decodedOnFrameThread = true;
        return eng::SndfileDecoder::Decode(path, name);
    });
    std::vector<std::shared_ptr<const eng::SoundClip>> got;
    bool offThread = false;
    auto collect = [&](std::shared_ptr<const eng::SoundClip> clip) {
        if (std::this_thread::get_id() != frameThread) offThread = true;
        got.push_back(std::move(clip));
    };

    store.LoadAsync("sounds/Coin.wav", collect);
    store.LoadAsync("sounds/Coin.wav", collect);  // still in flight
    // Waiting covers the decoding only; the finished clip stays queued until the pump runs.
    store.WaitIdle();
    EXPECT_TRUE(got.empty()) << "nothing is delivered before the frame thread pumps";
    eng::MainThread::Pump();
    ASSERT_EQ(got.size(), 2u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_FALSE(offThread);
    EXPECT_FALSE(decodedOnFrameThread);
    EXPECT_EQ(decodes.load(), 1);
    EXPECT_EQ(store.Load("sounds/Coin.wav"), got[0]) << "the background result is the cached one";
    // Decoded directly and not through the store, so the reference clip does not raise the count
    // of decodes.
    const auto sync = eng::SndfileDecoder::Decode((dir.path / "sounds" / "Coin.wav").string(), "Coin");
    ASSERT_NE(sync, nullptr);
    EXPECT_EQ(got[0]->Name(), "Coin");
    EXPECT_EQ(got[0]->SampleRate(), sync->SampleRate());
    // The form with both end iterators also fails when the lengths differ.
    EXPECT_TRUE(std::equal(got[0]->Samples().begin(), got[0]->Samples().end(), sync->Samples().begin(),
                           sync->Samples().end()));

    store.LoadAsync("sounds/Coin.wav", collect);  // cached: no decoding, still through the pump
    EXPECT_EQ(got.size(), 2u);
    eng::MainThread::Pump();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], got[0]);
    EXPECT_EQ(decodes.load(), 1);

    // This file exists and reaches the decoder, unlike the other two paths, so a failed decode is
    // covered too.
    std::ofstream(dir.path / "sounds" / "Junk.wav") << "this is not a sound";
    for (const char* path : {"sounds/Nope.ogg", "../outside.wav", "sounds/Junk.wav"}) {
        eng::LogCapture log;
        got.clear();
        store.LoadAsync(path, collect);
        store.LoadAsync(path, collect);
        store.WaitIdle();
        eng::MainThread::Pump();
        ASSERT_EQ(got.size(), 2u) << path;
        EXPECT_EQ(got[0], nullptr) << path;
        EXPECT_EQ(got[1], nullptr) << path;
        size_t storeErrors = 0;
        // The decoder logs an error of its own for the junk file, so only entries naming
        // SoundStore count towards the single error expected.
        for (const auto& e : log.Entries())
            storeErrors += e.level == eng::LogLevel::Error && e.text.find("SoundStore") != std::string::npos;
        EXPECT_EQ(storeErrors, 1u) << path;
    }

    // Without a decoder the clip is read at once, but still handed over by the pump.
    store.SetDecoder(nullptr);
    // Without this the clip would come from the cache and the path without a decoder would not be
    // tried.
    store.Clear();
    got.clear();
    store.LoadAsync("sounds/Coin.wav", collect);
    EXPECT_TRUE(got.empty());
    eng::MainThread::Pump();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->Frames(), sync->Frames());
}

}  // namespace
