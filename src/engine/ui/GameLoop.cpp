#include "engine/ui/GameLoop.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Heap.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "engine/ui/Platform.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/TextureStore.h"

namespace eng {

GameLoop::GameLoop(Platform& platform) : platform_(platform) {}

void GameLoop::PumpEvents() {
    PlatformEvent e;
    while (platform_.PollEvent(e)) {
        if (e.type == PlatformEvent::Type::Quit) {
            if (closeHandler_)
                closeHandler_();
            else
                App::Quit();
        } else if (!activity_.Handle(e)) {
            if (e.type == PlatformEvent::Type::PointerDown) focus_.HideRing();
            Input::Handle(e);
        }
    }
}

void GameLoop::DrawFrame() {
    Renderer& renderer = platform_.GetRenderer();
    renderer.ResetStats();
    SceneDrawer::ApplySceneLayouts();
    platform_.BeginFrame(clear_);
    SceneDrawer::DrawScene(renderer);
    focus_.Draw(renderer);
}

void GameLoop::ReleaseAfterSceneChange() {
    // Pictures only the last scene drew are let go once the next one is built (its
    // own are held by its widgets by then), with their device copies: a long
    // session keeps what its current scene shows, not all it ever showed.
    const uint64_t loads = SceneManager::Instance().LoadCount();
    if (loads == scenesSeen_) return;
    scenesSeen_ = loads;
    TextureStore::Instance().ReleaseUnused();
    heapTrimDue_ = true;
}

void GameLoop::Step(float dt, bool draw) {
    PumpEvents();
    BeforeTick.Invoke(dt);
    World::Tick(dt);
    Input::Update();
    if (AudioDevice::HasCurrent()) AudioDevice::Current().Update(dt);
    ReleaseAfterSceneChange();
    bool shown = false;
    // Minimised, nobody sees a frame: drawing one would only cost time.
    if (draw && platform_.IsVisible()) {
        DrawFrame();
        shown = platform_.EndFrame();
        ++framesDrawn_;
    }
    if (shown) ++framesShown_;
    if (heapTrimDue_) {
        // After the frame: the device copies of the pictures let go are destroyed
        // by then, and the curtain of the scene change hides the longer frame.
        heapTrimDue_ = false;
        Heap::ReturnFreePages();
    }
    ++frames_;
}

int GameLoop::RunWindowed() {
    double last = platform_.RealTime();
    while (!App::QuitRequested()) {
        const double start = platform_.RealTime();
        Frame(static_cast<float>(std::max(0.0, start - last)));
        last = start;
        if (framesDrawn_ == 1 && !firstFrameLogged_) {
            // Start-up as the player feels it: from the window system's start to a picture.
            firstFrameLogged_ = true;
            Log::Info("First frame shown " + std::to_string(static_cast<int>(platform_.RealTime() * 1000.0)) +
                      " ms after the window system started");
        }
        if (!platform_.IsVisible()) {
            platform_.WaitForEvent(kHiddenFrameSeconds);
            continue;
        }
        // Also with vsync: a display that grants it but does not wait (a virtual one)
        // and a still frame that presented nothing are paced by the sleep.
        const int fps = App::TargetFrameRate();
        if (fps > 0) {
            const double wait = 1.0 / fps - (platform_.RealTime() - start);
            if (wait > 0.0) platform_.Sleep(wait);
        }
    }
    return 0;
}

void GameLoop::RunFrames(int n, float dt) {
    for (int i = 0; i < n && !App::QuitRequested(); ++i) {
        Frame(dt);
        platform_.Sleep(dt);
    }
}

bool GameLoop::SaveScreenshot(const std::string& path) {
    DrawFrame();
    const bool ok = platform_.SaveScreenshot(path);
    platform_.EndFrame();
    return ok;
}

}  // namespace eng
