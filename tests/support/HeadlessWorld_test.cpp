/*
 * Drives a HeadlessWorld from the outside and reads back what it leaves behind: folder, clock,
 * random draws, log, sounds, nodes and a picture. The tests share one scene builder, which each
 * registers under the name Probe and loads through the world. A tap then runs the button's
 * handler, and its effects are read from the world's records. Time is stepped by hand, so a check
 * on a fade or a picture comes after the step that produces it.
 */
#include "HeadlessWorld.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextureStore.h"

namespace {

// A scene with one button that logs, plays a sound and fades itself out.
void BuildProbe(eng::Node& root) {
    auto* button = root.AddChild<eng::Button>("PlayButton");
    button->Rect().sizeDelta = {400, 200};
    // The click handler keeps a copy of this shared pointer, so the voice lives on after
    // BuildProbe returns.
    auto voice = std::shared_ptr<eng::AudioVoice>(eng::AudioDevice::Current().CreateVoice("ui"));
    voice->SetClip(eng::AudioDevice::Current().LoadClip(std::string(GH_SOURCE_ASSETS) + "/sounds/Bat.ogg", "Bat",
                                                        eng::AudioDevice::LoadMode::Decode));
    button->OnClick.Subscribe([button, voice] {
        eng::Log::Info("Play pressed");
        voice->Play();
        eng::Tween::Fade(button, 0.0f, 0.5f);
    });
}

TEST(HeadlessWorld, GivesAFreshRepeatableWorld) {
    // Declared outside the inner scope so that the path can still be checked after the first world
    // is destroyed.
    std::filesystem::path folder;
    int firstDraw = 0;
    {
        HeadlessWorld world;
        folder = world.DataFolder();
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(eng::App::DataFolder(), folder.string());
        // Must stay the first draw the test takes from this world, because it is compared with the
        // first draw from the second one.
        firstDraw = eng::Random::Shared().Range(0, 1000000);
        const int64_t start = eng::Clock::NowMilliseconds();
        world.Advance(1.0f);
        // Exactly 1000 is expected, with no tolerance: the clock moves by the advanced time, not
        // by how long the test takes to run.
        EXPECT_EQ(eng::Clock::NowMilliseconds() - start, 1000);
        eng::SceneManager::Instance().Register("Probe", BuildProbe);
        ASSERT_TRUE(world.LoadScene("Probe"));
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the data folder goes with the world";
    HeadlessWorld again;
    EXPECT_NE(again.DataFolder(), folder);
    EXPECT_EQ(eng::Random::Shared().Range(0, 1000000), firstDraw) << "same seed, same draws";
    EXPECT_EQ(again.Root().ChildCount(), 0u) << "the last world's scene is gone";
    EXPECT_FALSE(eng::SceneManager::Instance().IsRegistered("Probe"));
}

TEST(HeadlessWorld, TapsReachTheSceneAndAreRecorded) {
    HeadlessWorld world;
    eng::SceneManager::Instance().Register("Probe", BuildProbe);
    ASSERT_TRUE(world.LoadScene("Probe"));
    world.Advance(0.1f);
    EXPECT_NE(world.TapName("PlayButton"), nullptr);
    EXPECT_TRUE(world.Log().Contains("Play pressed"));
    ASSERT_EQ(world.Sounds().PlaysOf("Bat").size(), 1u);

    world.Advance(0.6f);  // faded out: no longer visible, so no longer tappable by name
    // TapName reports a test failure itself when it finds no such node. The macro catches that one
    // failure and checks its text, so the test still passes.
    EXPECT_NONFATAL_FAILURE(world.TapName("PlayButton"), "nothing visible is named 'PlayButton'");
    EXPECT_EQ(world.Find("PlayButton"), nullptr);
}

TEST(HeadlessWorld, ScreenshotIsAPortraitPicture) {
    HeadlessWorld world;
    eng::SceneManager::Instance().Register("Probe", BuildProbe);
    world.LoadScene("Probe");
    world.Frames(3);
    const std::string path = (world.DataFolder() / "shot.png").string();
    ASSERT_TRUE(world.Screenshot(path));
    const auto shot = eng::TextureStore::Instance().LoadFile(path);
    ASSERT_TRUE(shot);
    // Cross-multiplied 9:16, which avoids integer division: 1080 x 1920 gives 17280 on both sides.
    EXPECT_EQ(shot->Width() * 16, shot->Height() * 9);
    eng::TextureStore::Instance().Clear();
}

}  // namespace
