#pragma once

#include <memory>
#include <string>

#include "engine/ui/Platform.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class SdlRenderer;

// A resizable window with a hardware renderer, falling back to SDL's software
// renderer. Mouse (left button) and touch both arrive as pointer events in canvas
// units; touches are not also reported as mouse clicks.
class SdlPlatform final : public Platform {
public:
    struct Options {
        std::string title = "Grimhollow";
        int width = 540;  // window size in screen units; 9:16 like the canvas
        int height = 960;
        bool forceSoftware = false;
    };
    SdlPlatform();
    explicit SdlPlatform(Options options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when no window or renderer could be made (the reason is logged).
    bool Ok() const { return renderer_ != nullptr; }
    // "opengl", "software", ... (empty when not Ok)
    std::string RendererName() const;
    // True when presenting waits for the display (vsync was granted).
    bool Vsync() const { return vsync_; }

    bool PollEvent(PlatformEvent& event) override;
    Renderer& GetRenderer() override;
    void BeginFrame(Color canvas) override;
    bool EndFrame() override;
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr) override;
    double RealTime() const override;
    void Sleep(double seconds) override;
    bool IsHeadless() const override { return false; }
    int TargetWidth() const override { return width_; }
    int TargetHeight() const override { return height_; }

private:
    void RefreshSize();
    Vec2 WindowToCanvas(float windowX, float windowY) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    int width_ = 1;   // renderer output pixels
    int height_ = 1;
    bool videoStarted_ = false;
    bool mouseDown_ = false;
    bool vsync_ = false;
    unsigned long long startTicks_ = 0;
};

}  // namespace eng
