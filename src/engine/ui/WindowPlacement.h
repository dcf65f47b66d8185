#pragma once

#include <optional>
#include <span>

namespace eng {

class Prefs;

// Where the game's window goes: portrait, fitted to the screen it opens on,
// and back where the player left it when that place still exists. Pure
// arithmetic on rectangles in screen units, so it is tested without a display;
// the SDL window asks it and applies the answer.
class WindowPlacement {
public:
    struct Rect {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        bool operator==(const Rect&) const = default;
    };
    struct State {
        Rect rect;  // the windowed size and place (kept while fullscreen)
        bool fullscreen = false;
        bool operator==(const State&) const = default;
    };

    // The smallest window whose smallest text stays readable.
    static constexpr int kMinWidth = 360;
    static constexpr int kMinHeight = 640;
    // Share of the screen's usable height a fresh window takes.
    static constexpr float kHeightShare = 0.85f;

    // A 9:16 window of about 85 % of the usable height (narrower screens cap
    // its width), centred on `usable`.
    static Rect Fit(const Rect& usable);
    // The saved state when its window still fits a connected screen (its centre
    // lies on one and it is no larger than that screen's usable area; it is
    // moved inside that area if it hangs over an edge), else a fresh Fit on the
    // first screen with the saved fullscreen choice. No screens: a 540 x 960 window at 0, 0.
    static State Restore(const std::optional<State>& saved, std::span<const Rect> usableScreens);

    // The preference store's copy; nullopt when none was saved or it is unusable.
    static std::optional<State> Load(const Prefs& prefs);
    static void Save(Prefs& prefs, const State& state);
};

}  // namespace eng
