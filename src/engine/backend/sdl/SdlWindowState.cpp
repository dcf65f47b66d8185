#include "engine/backend/sdl/SdlWindowState.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefs.h"

namespace eng {
namespace {

// Usable areas of the connected screens, the one under the mouse first: a
// fresh window opens where the player is looking.
std::vector<WindowPlacement::Rect> UsableScreens() {
    std::vector<WindowPlacement::Rect> screens;
    int mx = 0;
    int my = 0;
    SDL_GetGlobalMouseState(&mx, &my);
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w <= 0 || r.h <= 0) continue;
        const WindowPlacement::Rect rect{r.x, r.y, r.w, r.h};
        const bool underMouse = mx >= r.x && my >= r.y && mx < r.x + r.w && my < r.y + r.h;
        if (underMouse)
            screens.insert(screens.begin(), rect);
        else
            screens.push_back(rect);
    }
    return screens;
}

}  // namespace

SDL_Window* SdlWindowState::Create(const std::string& title, bool remember) {
    remember_ = remember;
    const std::optional<WindowPlacement::State> saved =
        remember ? WindowPlacement::Load(Prefs::Instance()) : std::nullopt;
    const std::vector<WindowPlacement::Rect> screens = UsableScreens();
    state_ = WindowPlacement::Restore(saved, screens);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (state_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const WindowPlacement::Rect& r = state_.rect;
    window_ = SDL_CreateWindow(title.c_str(), r.x, r.y, r.w, r.h, flags);
    if (!window_) return nullptr;
    SDL_SetWindowMinimumSize(window_, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    Log::Info("Window: " + std::to_string(r.w) + " x " + std::to_string(r.h) + " at " + std::to_string(r.x) +
              ", " + std::to_string(r.y) + (state_.fullscreen ? ", fullscreen" : "") +
              (saved && *saved == state_ ? " (as last time)" : ""));
    return window_;
}

void SdlWindowState::ReadWindowedRect() {
    // Fullscreen, maximised or minimised sizes are not the player's window size.
    const Uint32 flags = SDL_GetWindowFlags(window_);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    WindowPlacement::Rect r;
    SDL_GetWindowPosition(window_, &r.x, &r.y);
    SDL_GetWindowSize(window_, &r.w, &r.h);
    // Window managers place a new window's frame where asked, so the frame's
    // corner is what is kept: the inside's corner would creep down by the
    // title bar on every start.
    int top = 0;
    int left = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
        r.x -= left;
        r.y -= top;
    }
    if (r.w < WindowPlacement::kMinWidth || r.h < WindowPlacement::kMinHeight) {
        // Not every window manager honours the minimum; below it the text is unreadable.
        r.w = std::max(r.w, WindowPlacement::kMinWidth);
        r.h = std::max(r.h, WindowPlacement::kMinHeight);
        SDL_SetWindowSize(window_, r.w, r.h);
    }
    state_.rect = r;
}

void SdlWindowState::Track(const SDL_Event& e) {
    if (!window_ || e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: ReadWindowedRect(); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: visible_ = false; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: visible_ = true; break;
        default: break;
    }
}

void SdlWindowState::ToggleFullscreen() {
    if (!window_) return;
    ReadWindowedRect();
    const bool want = !state_.fullscreen;
    if (SDL_SetWindowFullscreen(window_, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Window: cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    state_.fullscreen = want;
    Log::Info(want ? "Window: fullscreen" : "Window: windowed");
    Save();
}

void SdlWindowState::Save() const {
    if (remember_) WindowPlacement::Save(Prefs::Instance(), state_);
}

}  // namespace eng
