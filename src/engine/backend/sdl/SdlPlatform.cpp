#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>
#include <cstdlib>
#include <cstring>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/core/Log.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

// The desktop entry's name without ".desktop" (packaging/).
constexpr const char* kDesktopId = "com.grimhollow.Grimhollow";

bool HasDisplay() {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

std::string NoDisplayReason() {
    return "there is no display (neither $DISPLAY for X11 nor $WAYLAND_DISPLAY for Wayland is set)";
}

// SDL_VIDEODRIVER=dummy (tests) or offscreen is a deliberate choice, not a fallback.
bool VideoDriverAskedFor(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

// Controllers come and go while the game runs; each is opened when it appears.
void OpenController(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) {
        const char* name = SDL_GameControllerName(pad);
        Log::Info(std::string("Controllers: ") + (name ? name : "a controller") + " connected");
    }
}

class NullRenderer final : public Renderer {
public:
    float PixelsPerUnit() const override { return 0.5f; }
    void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
    void DrawQuad(const Texture*, const UvRect&, const std::array<Vec2, 4>&, Color) override {}
    void PushClip(const Rect&) override {}
    void PopClip() override {}
};

// False when the system plainly has no graphics hardware to draw with.
bool HasGraphicsDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    return false;
#else
    return true;
#endif
}

// True for an OpenGL renderer whose driver is a software rasteriser.
bool DrawsOnTheProcessor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* text = getString(kGlRenderer);
    if (!text) return false;
    const std::string driver = reinterpret_cast<const char*>(text);
    Log::Info("Window: GL driver " + driver);
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (driver.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

SdlPlatform::SdlPlatform() : SdlPlatform(Options{}) {}

SdlPlatform::SdlPlatform(Options options) {
    InstallSdlServices();
    startTicks_ = SDL_GetPerformanceCounter();
    // Asking the window systems without a display only fills stderr with their complaints.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (!HasDisplay() && !(asked && *asked)) {
        Fail(NoDisplayReason());
        return;
    }
    // The desktop matches the window to its menu entry (name, icon) by this
    // class; a player's own setting wins.
    ::setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
    SDL_SetHint(SDL_HINT_APP_NAME, "Grimhollow");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!HasDisplay()) {
            Fail(NoDisplayReason());
        } else {
            Fail(std::string("the window system could not start: ") + SDL_GetError());
        }
        return;
    }
    videoStarted_ = true;
    // SDL falls back to drawing off-screen when no window system answers; a
    // game nobody can see would run for ever, so that is an error unless asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !VideoDriverAskedFor(driver) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        Fail(NoDisplayReason());
        return;
    }
    // A controller is a bonus: without the subsystem the keyboard still plays.
    controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!controllersStarted_) Log::Warning(std::string("Controllers: not available: ") + SDL_GetError());
    // Touches arrive as finger events; the mouse copies SDL would add are ignored below.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    window_ = windowState_.Create(options.title, options.rememberPlacement);
    if (!window_) {
        Fail(std::string("cannot create the window: ") + SDL_GetError());
        return;
    }
    // Without a graphics device any GL driver rasterises on the processor; it is
    // not even started then (it costs tens of megabytes and threads of its own).
    const bool gpu = HasGraphicsDevice();
    if (!gpu) {
        Log::Info("Window: no graphics device; using SDL's software renderer");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!options.forceSoftware && gpu) {
        // Presenting in step with the display paces the frames without a busy loop;
        // where vsync is refused the frame loop's sleep paces them.
        sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdlRenderer_) Log::Warning(std::string("Window: no hardware renderer, using software: ") + SDL_GetError());
    }
    if (sdlRenderer_ && DrawsOnTheProcessor(sdlRenderer_)) {
        // A GL driver that rasterises on the processor (llvmpipe and the like) costs
        // far more per frame than SDL's own software renderer, which also lets a
        // frame send only the parts of the window it changed.
        Log::Info("Window: the GL driver draws on the processor; using SDL's software renderer");
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
        // The window's pixels go to the display as they are (shared memory), not
        // through a GL texture drawn by that same driver.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!sdlRenderer_) {
        Fail(std::string("cannot create a renderer: ") + SDL_GetError());
        return;
    }
    SDL_GetRendererOutputSize(sdlRenderer_, &width_, &height_);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, width_, height_);
    TextureStore::Instance().SetDisplayScale(renderer_->PixelsPerUnit());
    Log::Info("Window: " + std::to_string(width_) + " x " + std::to_string(height_) + " pixels, renderer " +
              RendererName() + (vsync_ ? ", vsync" : ""));
}

SdlPlatform::~SdlPlatform() {
    if (window_) windowState_.Save();
    if (renderer_) TextureStore::Instance().SetDisplayScale(0.0f);
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::Fail(std::string reason) {
    error_ = std::move(reason);
    Log::Error("Window: " + error_);
    return false;
}

unsigned SdlPlatform::WindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info{};
    if (!sdlRenderer_ || SDL_GetRendererInfo(sdlRenderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

void SdlPlatform::RefreshSize() {
    if (!sdlRenderer_) return;
    int w = 1;
    int h = 1;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    if (w != width_ || h != height_) {
        width_ = std::max(1, w);
        height_ = std::max(1, h);
        renderer_->SetTargetSize(width_, height_);
        TextureStore::Instance().SetDisplayScale(renderer_->PixelsPerUnit());
    }
}

Vec2 SdlPlatform::WindowToCanvas(float windowX, float windowY) const {
    // Mouse coordinates are in window units; on high-density screens the renderer has more pixels.
    int ww = 1;
    int wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, wh));
    return CanvasPlacement().ToCanvas(Vec2{windowX * sx, windowY * sy});
}

bool SdlPlatform::PollEvent(PlatformEvent& out) {
    if (!videoStarted_) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        out = PlatformEvent{};
        switch (e.type) {
            case SDL_QUIT:
                out.type = PlatformEvent::Type::Quit;
                return true;
            case SDL_WINDOWEVENT:
                windowState_.Track(e);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    RefreshSize();
                    out.type = PlatformEvent::Type::Resize;
                    out.width = width_;
                    out.height = height_;
                    return true;
                }
                // Uncovered again: the window system may have dropped what was shown.
                if (e.window.event == SDL_WINDOWEVENT_EXPOSED && renderer_) renderer_->Invalidate();
                if (WindowEvent(e, out)) return true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                if (renderer_) renderer_->Invalidate();
                break;
            case SDL_CONTROLLERDEVICEADDED:
            case SDL_CONTROLLERDEVICEREMOVED:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERAXISMOTION:
                if (ControllerEvent(e, out)) return true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
                out.type = mouseDown_ ? PlatformEvent::Type::PointerDown : PlatformEvent::Type::PointerUp;
                out.position = WindowToCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                return true;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                out.type = PlatformEvent::Type::PointerMove;
                out.position = WindowToCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                return true;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                out.type = e.type == SDL_FINGERDOWN ? PlatformEvent::Type::PointerDown
                           : e.type == SDL_FINGERUP ? PlatformEvent::Type::PointerUp
                                                    : PlatformEvent::Type::PointerMove;
                // Finger positions are 0..1 across the window.
                out.position = CanvasPlacement().ToCanvas(
                    Vec2{e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_)});
                out.pointerId = static_cast<int>(e.tfinger.fingerId & 0x7fffffff) + 1;
                return true;
            }
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11 ||
                    (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0)) {
                    windowState_.ToggleFullscreen();
                    break;
                }
                out.type = PlatformEvent::Type::Key;
                out.key = e.key.keysym.sym == SDLK_AC_BACK ? "Escape" : SDL_GetKeyName(e.key.keysym.sym);
                // Tab walks forwards; with Shift it walks back.
                if (e.key.keysym.sym == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT) != 0) out.key = "Shift+Tab";
                return true;
            default:
                break;
        }
    }
    return false;
}

bool SdlPlatform::WindowEvent(const SDL_Event& e, PlatformEvent& out) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = PlatformEvent::Type::FocusLost; return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = PlatformEvent::Type::FocusGained; return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: out.type = PlatformEvent::Type::Hidden; return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: out.type = PlatformEvent::Type::Shown; return true;
        default: return false;
    }
}

bool SdlPlatform::ControllerEvent(const SDL_Event& e, PlatformEvent& out) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); return false;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                SDL_GameControllerClose(pad);
                Log::Info("Controllers: a controller was unplugged");
            }
            return false;
        case SDL_CONTROLLERBUTTONDOWN: {
            const char* name =
                SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
            out.key = GamepadKeys::KeyForButton(name ? name : "");
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
            // The event's own value: by the time it is read the stick may have moved on.
            const float value = static_cast<float>(e.caxis.value) / 32767.0f;
            (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_) = value;
            out.key = stick_.Stick(stickX_, stickY_);
            break;
        }
        default: return false;
    }
    if (out.key.empty()) return false;
    out.type = PlatformEvent::Type::Key;
    return true;
}

void SdlPlatform::WaitForEvent(double seconds) {
    if (!videoStarted_) return Sleep(seconds);
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0)));
}

Renderer& SdlPlatform::GetRenderer() {
    if (renderer_) return *renderer_;
    static NullRenderer null;
    return null;
}

void SdlPlatform::BeginFrame(Color canvas) {
    if (!renderer_) return;
    RefreshSize();
    renderer_->Clear(canvas);
}

bool SdlPlatform::EndFrame() {
    // A frame the same as the one shown is not presented at all: a still screen
    // costs the walk over the scene and nothing more.
    if (!renderer_ || !renderer_->Flush()) return false;
    if (renderer_->PreparesCopies() && !renderer_->LastFlush().full) {
        // SDL's software renderer draws into the window's surface; only the
        // repainted parts need to reach the screen.
        SDL_RenderFlush(sdlRenderer_);
        std::vector<SDL_Rect> rects;
        for (const auto& a : renderer_->LastAreas()) rects.push_back(SDL_Rect{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) == 0) return true;
    }
    SDL_RenderPresent(sdlRenderer_);
    return true;
}

bool SdlPlatform::SaveScreenshot(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = reason;
        Log::Error("Screenshot '" + path + "' not written: " + reason);
        return false;
    };
    if (!sdlRenderer_) return fail("no renderer");
    // Read back what the renderer holds now: call before the next BeginFrame.
    renderer_->Flush();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return fail(SDL_GetError());
    if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) != 0) {
        const std::string reason = SDL_GetError();
        SDL_FreeSurface(shot);
        return fail(reason);
    }
    const int rc = IMG_SavePNG(shot, path.c_str());
    SDL_FreeSurface(shot);
    if (rc != 0) return fail(IMG_GetError());
    return true;
}

double SdlPlatform::RealTime() const {
    return static_cast<double>(SDL_GetPerformanceCounter() - startTicks_) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::Sleep(double seconds) {
    if (seconds <= 0.0) return;
    SDL_Delay(static_cast<Uint32>(std::lround(seconds * 1000.0)));
}

}  // namespace eng
