/*
 * Checks where the program's window goes, as plain arithmetic on rectangles without opening one.
 * Fit computes a fresh window for a usable area, Restore keeps a saved state if it still suits the
 * screens given and otherwise falls back to Fit on the first of them, and Save and Load carry the
 * state through the preferences. Only the last test touches shared state, so it empties the
 * preference store before and after.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/ui/WindowPlacement.h"

namespace eng {

// Readable failures: "x, y w x h".
void PrintTo(const WindowPlacement::Rect& r, std::ostream* os) {
    *os << r.x << ", " << r.y << " " << r.w << " x " << r.h;
}
// The flag is printed as well, so two states that differ only in it can be told apart in a failure
// message.
void PrintTo(const WindowPlacement::State& s, std::ostream* os) {
    PrintTo(s.rect, os);
    *os << (s.fullscreen ? " fullscreen" : "");
}

namespace {

using Rect = WindowPlacement::Rect;
using State = WindowPlacement::State;

TEST(WindowPlacementTest, FreshWindowIsPortraitAndFitsTheUsableArea) {
    struct Case {
        Rect usable;
        Rect expected;
    };
    // In the first row 85 % of 1040 is 884, 884 * 9 / 16 gives 497, and centring gives x = (1920 -
    // 497) / 2 = 711, fractions dropped. In the second, 85 % of 736 is below the minimum height,
    // so 640 is used and y = 32 + (736 - 640) / 2 = 80. In the last, centring a window larger than
    // the area gives negative offsets.
    const Case cases[] = {
        {{0, 0, 1920, 1040}, {711, 78, 497, 884}},     // desktop: 85 % of the height, 9:16
        {{0, 32, 1366, 736}, {503, 80, 360, 640}},     // laptop: the minimum, still inside
        {{1920, 0, 2560, 1400}, {2865, 105, 669, 1190}},  // a second screen to the right
        {{0, 0, 500, 2000}, {0, 555, 500, 889}},        // narrower than 9:16: the width caps it
        {{0, 0, 300, 500}, {-30, -70, 360, 640}},       // smaller than the minimum: the minimum
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowPlacement::Fit(c.usable), c.expected) << c.usable.w << " x " << c.usable.h;
        const Rect r = WindowPlacement::Fit(c.usable);
        EXPECT_GE(r.w, WindowPlacement::kMinWidth);
        EXPECT_GE(r.h, WindowPlacement::kMinHeight);
    }
}

TEST(WindowPlacementTest, SavedStateComesBackOnlyWhereItStillFits) {
    const std::vector<Rect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
    const Rect fresh = WindowPlacement::Fit(two.front());
    struct Case {
        const char* what;
        std::optional<State> saved;
        State expected;
    };
    // A window that only hangs over an edge is moved: 300 + 1000 passes 1040, so y becomes 40. One
    // that is too large, too small or off every screen is replaced by the fresh window on the
    // first screen, even if it was left on the second. The fullscreen flag survives in each case.
    const Case cases[] = {
        {"nothing saved", std::nullopt, {fresh, false}},
        {"as left", State{{100, 50, 600, 960}, false}, {{100, 50, 600, 960}, false}},
        {"fullscreen kept", State{{100, 50, 600, 960}, true}, {{100, 50, 600, 960}, true}},
        {"on the second screen", State{{2000, 10, 500, 900}, false}, {{2000, 10, 500, 900}, false}},
        {"hanging over the bottom edge: moved in", State{{100, 300, 600, 1000}, false}, {{100, 40, 600, 1000}, false}},
        {"off every screen: centred", State{{5000, 3000, 600, 1000}, false}, {fresh, false}},
        {"screen unplugged, fullscreen choice kept", State{{-2000, 0, 600, 1000}, true}, {fresh, true}},
        {"larger than its screen", State{{1920, 0, 1200, 1100}, false}, {fresh, false}},
        {"below the minimum", State{{10, 10, 100, 100}, false}, {fresh, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowPlacement::Restore(c.saved, two), c.expected) << c.what;
    // With no screens there is nothing to fit into: the saved rectangle is dropped, and only the
    // fullscreen flag is kept.
    EXPECT_EQ(WindowPlacement::Restore(State{{1, 2, 600, 1000}, true}, {}), (State{{0, 0, 540, 960}, true}))
        << "no screen reported: a plain window";
}

TEST(WindowPlacementTest, RoundTripThroughThePreferenceStore) {
    Prefs& prefs = Prefs::Instance();
    prefs.DeleteAll();
    EXPECT_EQ(WindowPlacement::Load(prefs), std::nullopt);
    // The negative x shows that a position left of the main screen survives being stored.
    const State saved{{-1200, 40, 620, 1100}, true};
    WindowPlacement::Save(prefs, saved);
    EXPECT_EQ(WindowPlacement::Load(prefs), saved);
    // Left where a screen used to be (left of the only one now): back centred on it, still fullscreen.
    const std::vector<Rect> one{{0, 0, 1920, 1080}};
    EXPECT_EQ(WindowPlacement::Restore(WindowPlacement::Load(prefs), one),
              (State{WindowPlacement::Fit(one.front()), true}));
    // A damaged entry is not a window size.
    prefs.SetInt("Window.Width", 0);
    // The other values from Save are still there; one unusable value is enough to discard the
    // whole entry.
    EXPECT_EQ(WindowPlacement::Load(prefs), std::nullopt);
    prefs.DeleteAll();
}

}  // namespace
}  // namespace eng
