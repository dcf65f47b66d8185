#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/Math.h"
#include "engine/ui/GameLoop.h"

namespace eng {
class Node;
}

// The game without a window, for tests of whole flows. Creating one gives:
// - an empty world (World::Reset: both roots empty, scene registrations dropped,
//   tweens killed, time at 0) and no pressed pointers;
// - a fresh temporary data folder (App::SetDataFolder), removed again afterwards;
// - preferences in memory only, starting empty;
// - the shared random source seeded (Options::seed);
// - the wall clock on manual (Clock::SetManual), moved on by Advance and Frames;
// - assets from the repository's assets folder;
// - a recording audio device, so tests read which sounds played;
// - a capture of the log from this moment.
// Only one should exist at a time. Register scenes after creating it.
//
//   HeadlessWorld world;
//   eng::SceneManager::Instance().Register("MainMenuDungeon", BuildMainMenu);
//   world.LoadScene("MainMenuDungeon");
//   world.Advance(2.0f);                  // 120 ticks of 1/60 s
//   world.TapName("PlayButton");          // fails the test when nothing visible has that name
//   EXPECT_TRUE(world.Log().Contains("Switching to Player Turn"));
//   EXPECT_EQ(world.Sounds().PlaysOf("Button").size(), 1u);
//   world.Screenshot("/tmp/menu.png");
class HeadlessWorld {
public:
    struct Options {
        int width = 540;   // off-screen target, pixels (9:16 like the canvas)
        int height = 960;
        uint32_t seed = 12345;
        int64_t clockStartMs = 1700000000000;  // manual wall clock at start
    };

    HeadlessWorld();
    explicit HeadlessWorld(Options options);
    ~HeadlessWorld();
    HeadlessWorld(const HeadlessWorld&) = delete;
    HeadlessWorld& operator=(const HeadlessWorld&) = delete;

    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    eng::HeadlessPlatform& Platform() { return platform_; }
    eng::GameLoop& Loop() { return loop_; }
    eng::Node& Root();
    eng::Node& PersistentRoot();

    // SceneManager::LoadImmediately; false (and logged) for an unknown scene.
    bool LoadScene(std::string_view name);

    // Lets `seconds` pass in ticks of 1/60 s (the last one shorter), without drawing.
    // The manual wall clock moves with them.
    void Advance(float seconds);
    // n whole frames of 1/60 s, drawn as the player would see them.
    void Frames(int n);

    // Taps at a canvas point, or at the centre of a node, through Input (so a
    // blocker or a non-interactable group in the way swallows it). Returns the node
    // whose OnTap ran, or nullptr.
    eng::Node* Tap(eng::Vec2 canvasPoint);
    eng::Node* Tap(const eng::Node* node);
    // The topmost visible node with that name, tapped at its centre. Adds a test
    // failure and returns nullptr when there is none.
    eng::Node* TapName(std::string_view name);
    // The topmost visible node with that name, or nullptr.
    eng::Node* Find(std::string_view name) const;

    // Draws the current state and writes it as a PNG.
    bool Screenshot(const std::string& path);

    eng::LogCapture& Log() { return *log_; }
    eng::RecordingAudioDevice& Sounds() { return *sounds_; }

private:
    void SettleWrites();
    static void ResetEngine();

    Options options_;
    std::filesystem::path dataFolder_;
    std::unique_ptr<eng::LogCapture> log_;
    eng::HeadlessPlatform platform_;
    eng::GameLoop loop_;
    eng::RecordingAudioDevice* sounds_ = nullptr;
    std::unique_ptr<eng::AudioDevice> previousAudio_;
    double clockCarry_ = 0.0;
};
