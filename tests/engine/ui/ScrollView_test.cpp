/*
 * Checks that a scroll view keeps its position within the content, follows a dragging finger and
 * hides scrolled-out widgets from taps. Layouts are applied right after a view is created, before
 * the content height is set. Drags go through Input as platform events, as real ones do.
 */
#include "UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Platform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SceneDrawer.h"

namespace eng::testing {
namespace {

class ScrollViewTest : public UiTest {};

PlatformEvent Pointer(PlatformEvent::Type type, Vec2 at) {
    PlatformEvent event;
    event.type = type;
    event.position = at;
    // The same id in each event makes them one finger, so moves and release belong to the press.
    event.pointerId = 3;
    return event;
}

TEST_F(ScrollViewTest, ScrollsWithinItsContentAndDragsMoveIt) {
    auto* view = Put<ScrollView>(Root(), "View", {100.0f, 200.0f, 800.0f, 1000.0f});
    SceneDrawer::ApplySceneLayouts();
    view->SetContentHeight(2500.0f);
    // Content height less view height: 2500 - 1000.
    EXPECT_FLOAT_EQ(view->MaxScroll(), 1500.0f);

    struct Case {
        float by;
        float at;
    };
    // The steps add up from one row to the next: 600 + 2000 stops at the limit of 1500, and 700
    // back from there is 800.
    const Case cases[] = {{-50.0f, 0.0f}, {600.0f, 600.0f}, {2000.0f, 1500.0f}, {-700.0f, 800.0f}};
    for (const Case& c : cases) {
        view->ScrollBy(c.by);
        EXPECT_FLOAT_EQ(view->ScrollPosition(), c.at) << c.by;
        EXPECT_FLOAT_EQ(view->Content()->Rect().anchoredPosition.y, -c.at);
    }

    // A finger moving up moves the content up with it (the view scrolls down).
    view->ScrollTo(0.0f);
    Input::Handle(Pointer(PlatformEvent::Type::PointerDown, {500.0f, 900.0f}));
    Input::Handle(Pointer(PlatformEvent::Type::PointerMove, {500.0f, 700.0f}));
    Input::Handle(Pointer(PlatformEvent::Type::PointerMove, {500.0f, 650.0f}));
    // From 900 up to 650 in two moves: 200 + 50.
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 250.0f);
    Input::Handle(Pointer(PlatformEvent::Type::PointerUp, {500.0f, 650.0f}));
    Input::Handle(Pointer(PlatformEvent::Type::PointerMove, {500.0f, 100.0f}));
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 250.0f) << "a released finger drags nothing";

    // Shorter content than the view does not scroll.
    view->SetContentHeight(400.0f);
    // The position was 250; shrinking the content pulls it back without any scroll call.
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0.0f);
    EXPECT_TRUE(view->AtTop() && view->AtBottom());
}

TEST_F(ScrollViewTest, ContentOutsideTheViewTakesNoTaps) {
    auto* view = Put<ScrollView>(Root(), "View", {0.0f, 0.0f, 1080.0f, 500.0f});
    SceneDrawer::ApplySceneLayouts();
    view->SetContentHeight(2000.0f);
    auto* below = Put<Button>(*view->Content(), "Below", {0.0f, 800.0f, 400.0f, 200.0f});
    int clicks = 0;
    below->OnClick.Subscribe([&clicks] { ++clicks; });
    // The button lies at y 800..1000, below the view's end at 500.
    Input::Tap({200.0f, 900.0f});
    EXPECT_EQ(clicks, 0);
    view->ScrollTo(700.0f);
    // Scrolled by 700, the button now shows at y 100..300.
    Input::Tap({200.0f, 200.0f});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng::testing
