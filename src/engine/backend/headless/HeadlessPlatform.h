#pragma once

#include <deque>
#include <vector>
#include <memory>
#include <string>

#include "engine/ui/Platform.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace eng {

class SdlRenderer;

// No window: SDL's software renderer draws into an off-screen surface. The clock
// only moves when told to (Sleep, AdvanceClock), so runs are repeatable.
//
//   eng::HeadlessPlatform platform;              // 540 x 960 by default
//   ... draw frames (GameLoop::RunFrames) ...
//   platform.SaveScreenshot("/tmp/shot.png");
class HeadlessPlatform final : public Platform {
public:
    struct Options {
        int width = 540;   // target pixels; any size works, the canvas is letterboxed
        int height = 960;
    };
    HeadlessPlatform();
    explicit HeadlessPlatform(Options options);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    // False when the surface or renderer could not be made (logged); drawing is then skipped.
    bool Ok() const { return renderer_ != nullptr; }

    bool PollEvent(PlatformEvent& event) override;
    Renderer& GetRenderer() override;
    void BeginFrame(Color canvas) override;
    bool EndFrame() override;
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) override;
    double RealTime() const override { return clock_; }
    void Sleep(double seconds) override { AdvanceClock(seconds); }
    bool IsHeadless() const override { return true; }
    bool IsVisible() const override { return visible_; }
    int TargetWidth() const override { return width_; }
    int TargetHeight() const override { return height_; }

    void AdvanceClock(double seconds) {
        if (seconds > 0.0) clock_ += seconds;
    }
    // Queues an event as if the window system had sent it (scripts, tests).
    void Inject(PlatformEvent event) { events_.push_back(std::move(event)); }
    // Changes the off-screen size, like a window resize (queues a Resize event).
    void Resize(int width, int height);

    // RGBA (0xRRGGBBAA) of one target pixel of the last finished frame (tests).
    uint32_t PixelAt(int x, int y) const;
    // Every pixel of the last finished frame, rows top to bottom, as PixelAt gives them.
    std::vector<uint32_t> ReadPixels() const;
    // The renderer itself (redraw settings and reports); nullptr when not Ok.
    SdlRenderer* Backend() { return renderer_.get(); }

private:
    void Create();
    void Destroy();

    int width_;
    int height_;
    double clock_ = 0.0;
    bool visible_ = true;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::deque<PlatformEvent> events_;
};

}  // namespace eng
