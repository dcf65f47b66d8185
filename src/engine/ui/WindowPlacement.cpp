/*
 * Decides where the window opens. Load reads the saved state, or nothing if it is incomplete;
 * Restore keeps that state if it still suits a connected screen, and otherwise falls back to Fit
 * on the first one. Save writes the keys that Load reads back.
 */
#include "engine/ui/WindowPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Prefs.h"

namespace eng {
namespace {

constexpr const char* kX = "Window.X";
constexpr const char* kY = "Window.Y";
constexpr const char* kWidth = "Window.Width";
constexpr const char* kHeight = "Window.Height";
constexpr const char* kFullscreen = "Window.Fullscreen";

// Right and bottom edges are excluded, so side-by-side screens never both claim a point.
bool Contains(const WindowPlacement::Rect& r, int x, int y) {
    return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h;
}

}  // namespace

WindowPlacement::Rect WindowPlacement::Fit(const Rect& usable) {
    int h = static_cast<int>(std::lround(static_cast<double>(usable.h) * kHeightShare));
    int w = static_cast<int>(std::lround(static_cast<double>(h) * 9.0 / 16.0));
    // With a usable width of 450, the window becomes 450 x 800.
    if (w > usable.w) {  // a screen narrower than tall-and-thin
        w = usable.w;
        h = static_cast<int>(std::lround(static_cast<double>(w) * 16.0 / 9.0));
    }
    // Below the minimum the text gets unreadable; a smaller screen still gets the minimum.
    w = std::max(w, kMinWidth);
    h = std::max(h, kMinHeight);
    // Centred; if the minimum exceeds the screen, the offset turns negative and the window
    // overhangs both sides.
    return Rect{usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2, w, h};
}

WindowPlacement::State WindowPlacement::Restore(const std::optional<State>& saved,
                                                std::span<const Rect> usableScreens) {
    if (usableScreens.empty()) return State{Rect{0, 0, 540, 960}, saved && saved->fullscreen};
    if (saved && saved->rect.w >= kMinWidth && saved->rect.h >= kMinHeight) {
        const Rect& r = saved->rect;
        const int cx = r.x + r.w / 2;
        const int cy = r.y + r.h / 2;
        for (const Rect& screen : usableScreens) {
            // The window's centre picks its screen. The size test also keeps the upper bounds of
            // the clamps below from dropping under the lower ones, which std::clamp requires.
            if (!Contains(screen, cx, cy) || r.w > screen.w || r.h > screen.h) continue;
            State state = *saved;
            // On a screen 1920 wide at x 0, a 540-wide window saved at 1500 moves to 1380.
            state.rect.x = std::clamp(r.x, screen.x, screen.x + screen.w - r.w);
            state.rect.y = std::clamp(r.y, screen.y, screen.y + screen.h - r.h);
            return state;
        }
    }
    // The fullscreen choice survives even when the saved rectangle is dropped.
    return State{Fit(usableScreens.front()), saved && saved->fullscreen};
}

std::optional<WindowPlacement::State> WindowPlacement::Load(const Prefs& prefs) {
    // A partly saved rectangle counts as none; the fullscreen key may be absent.
    for (const char* key : {kX, kY, kWidth, kHeight})
        if (!prefs.HasKey(key)) return std::nullopt;
    State state;
    state.rect = Rect{prefs.GetInt(kX), prefs.GetInt(kY), prefs.GetInt(kWidth), prefs.GetInt(kHeight)};
    state.fullscreen = prefs.GetInt(kFullscreen) != 0;
    if (state.rect.w <= 0 || state.rect.h <= 0) return std::nullopt;
    return state;
}

void WindowPlacement::Save(Prefs& prefs, const State& state) {
    prefs.SetInt(kX, state.rect.x);
    prefs.SetInt(kY, state.rect.y);
    prefs.SetInt(kWidth, state.rect.w);
    prefs.SetInt(kHeight, state.rect.h);
    prefs.SetInt(kFullscreen, state.fullscreen ? 1 : 0);
}

}  // namespace eng
