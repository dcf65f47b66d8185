#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlWindowState.h"
#include "engine/ui/GamepadKeys.h"
#include "engine/ui/Platform.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace eng {

class SdlRenderer;

// A resizable window with a hardware renderer, falling back to SDL's software
// renderer. Mouse (left button) and touch both arrive as pointer events in canvas
// units; touches are not also reported as mouse clicks. Game controllers arrive
// as keys (see GamepadKeys), plugged in before or during play. F11 and
// Alt+Enter switch fullscreen; the window's size and place are remembered
// (SdlWindowState).
class SdlPlatform final : public Platform {
public:
    struct Options {
        std::string title = "Grimhollow";
        bool forceSoftware = false;
        // Reads and writes the window's size and place in the preference store.
        bool rememberPlacement = true;
    };
    SdlPlatform();
    explicit SdlPlatform(Options options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when no window or renderer could be made (the reason is logged).
    bool Ok() const { return renderer_ != nullptr; }
    // Why not Ok, in one line ("no display: ...", "cannot create the window: ...").
    const std::string& Error() const { return error_; }
    // SDL's id of the window (0 when none), for events made up by tests.
    unsigned WindowId() const;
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
    bool IsVisible() const override { return windowState_.Visible(); }
    void WaitForEvent(double seconds) override;
    int TargetWidth() const override { return width_; }
    int TargetHeight() const override { return height_; }

private:
    void RefreshSize();
    Vec2 WindowToCanvas(float windowX, float windowY) const;
    bool Fail(std::string reason);
    // Translates window, key and controller events that are not pointer events.
    bool WindowEvent(const SDL_Event& e, PlatformEvent& out);
    bool ControllerEvent(const SDL_Event& e, PlatformEvent& out);

    SdlWindowState windowState_;
    GamepadKeys stick_;
    float stickX_ = 0.0f;  // the left stick, -1..1
    float stickY_ = 0.0f;
    std::string error_;
    bool controllersStarted_ = false;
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
