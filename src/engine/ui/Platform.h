#pragma once

#include <memory>
#include <string>

#include "engine/scene/Math.h"
#include "engine/ui/Letterbox.h"
#include "engine/ui/Renderer.h"

namespace eng {

// What the window system tells the game, already in canvas units.
struct PlatformEvent {
    enum class Type {
        PointerDown,  // finger or left mouse button down at position
        PointerUp,    // released at position
        PointerMove,  // moved while down
        Key,          // a key went down; key holds its name ("Escape", "Return", "A", "F1", ...)
        Resize,       // the window changed size; width and height in pixels
        Quit,         // the user closed the window
        FocusLost,    // another program has the keyboard now
        FocusGained,
        Hidden,       // minimised or otherwise out of sight
        Shown,
    };
    Type type = Type::Quit;
    Vec2 position{};  // canvas units (may lie in the letterbox bars, outside 0..1080 x 0..1920)
    int pointerId = 0;
    std::string key;
    int width = 0;
    int height = 0;
};

// A place to draw and a source of input. Two backends exist: SdlPlatform (a
// resizable window, see engine/backend/sdl/SdlPlatform.h) and HeadlessPlatform
// (off-screen, manual clock, see engine/backend/headless/HeadlessPlatform.h).
// Both install the PNG decoder and the font loader when they are created.
//
// A frame: while (PollEvent(e)) {...}; BeginFrame(); draw with GetRenderer(); EndFrame().
// GameLoop does all of that; most code never touches a Platform directly.
class Platform {
public:
    virtual ~Platform() = default;

    virtual bool PollEvent(PlatformEvent& event) = 0;
    virtual Renderer& GetRenderer() = 0;
    // Clears the target: the canvas to `canvas`, the letterbox bars to black.
    virtual void BeginFrame(Color canvas = Color{0.0f, 0.0f, 0.0f, 1.0f}) = 0;
    // Shows the frame (windowed) or keeps it for screenshots (headless). False when
    // the frame was the same as the one shown, so nothing was drawn or presented.
    virtual bool EndFrame() = 0;
    // Writes what has been drawn this frame as a PNG (target size, bars included).
    // Call it after drawing and before EndFrame: a window's buffer is undefined once
    // presented. (Headless keeps the finished frame too.)
    virtual bool SaveScreenshot(const std::string& path, std::string* error = nullptr) = 0;

    // Seconds since the platform started: the wall clock, or the manual clock headless.
    virtual double RealTime() const = 0;
    // Waits (windowed) or moves the manual clock on (headless).
    virtual void Sleep(double seconds) = 0;
    virtual bool IsHeadless() const = 0;
    // False while the window is minimised or hidden: frames then draw nothing.
    virtual bool IsVisible() const { return true; }
    // Waits until an event arrives or `seconds` pass (idle frames of a hidden window).
    virtual void WaitForEvent(double seconds) { Sleep(seconds); }

    // Target size in pixels and where the canvas sits in it.
    virtual int TargetWidth() const = 0;
    virtual int TargetHeight() const = 0;
    Letterbox CanvasPlacement() const { return Letterbox::Fit(TargetWidth(), TargetHeight()); }
};

}  // namespace eng
