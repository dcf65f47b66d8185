#pragma once

#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/ui/AppActivity.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/scene/Math.h"

namespace eng {

class Platform;

// The frame: platform events -> Input, BeforeTick, World::Tick(dt), long presses
// (Input::Update), the audio
// device's Update, layouts, draw the scene and persistent roots, present.
//
// Windowed:
//   eng::SdlPlatform platform;
//   eng::GameLoop loop(platform);
//   eng::SceneManager::Instance().LoadImmediately("MainMenuDungeon");
//   return loop.RunWindowed();          // until the window closes or App::Quit()
//
// Headless:
//   eng::HeadlessPlatform platform;
//   eng::GameLoop loop(platform);
//   loop.RunFrames(120);                // 2 s of 1/60 s frames on the manual clock
//   loop.SaveScreenshot("/tmp/shot.png");
class GameLoop {
public:
    static constexpr float kHeadlessStep = 1.0f / 60.0f;

    explicit GameLoop(Platform& platform);

    Platform& GetPlatform() { return platform_; }

    // Raised every frame after input and before the world ticks, with the frame's
    // real seconds (script runners hook in here).
    Event<float> BeforeTick;

    // What the window's close button does; by default it quits at once
    // (App::Quit). A game that asks first sets its own, and quits itself.
    void SetCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    // Colour of the canvas behind everything.
    void SetClearColor(Color color) { clear_ = color; }

    // One frame of `dt` real seconds.
    void Frame(float dt) { Step(dt, true); }
    // A frame that may skip drawing (tests that only need time to pass).
    void Step(float dt, bool draw);
    // Runs frames until App::QuitRequested() (the window's close button asks for it),
    // paced to App::TargetFrameRate() (0 or less: as fast as possible). Returns 0.
    int RunWindowed();
    // n frames of `dt` seconds, moving the platform clock on by dt each (headless runs).
    void RunFrames(int n, float dt = kHeadlessStep);

    // Draws the current state (no tick) and writes it as a PNG. Logged on failure.
    bool SaveScreenshot(const std::string& path);

    int64_t FramesRun() const { return frames_; }
    // Frames that drew and presented something (a still screen presents nothing).
    int64_t FramesShown() const { return framesShown_; }
    // Frames that drew (a hidden window's frames draw nothing).
    int64_t FramesDrawn() const { return framesDrawn_; }
    // Focus and visibility of the window, as the platform reported them.
    const AppActivity& Activity() const { return activity_; }
    // Keyboard and controller play over whatever the screen shows.
    FocusNavigator& Focus() { return focus_; }

    // While hidden, frames come this often and wait for events in between.
    static constexpr double kHiddenFrameSeconds = 0.25;

private:
    void PumpEvents();
    void DrawFrame();
    void ReleaseAfterSceneChange();

    Platform& platform_;
    Color clear_ = Color::Black();
    std::function<void()> closeHandler_;
    int64_t frames_ = 0;
    int64_t framesShown_ = 0;
    uint64_t scenesSeen_ = 0;
    int64_t framesDrawn_ = 0;
    bool firstFrameLogged_ = false;
    bool heapTrimDue_ = false;  // a scene change let go of its pictures: give the pages back
    AppActivity activity_;
    FocusNavigator focus_;
};

}  // namespace eng
