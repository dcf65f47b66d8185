/*
 * Checks which widget a pointer reaches and what happens then: hit order, swallowing, groups,
 * press and release pairing, long presses, keys and failing handlers. Most tests build overlapping
 * widgets, tap a canvas point, then compare the returned widget with the click counters, since a
 * null result alone does not tell whether something swallowed the tap. Input is static, so
 * handlers put on its own signals are cleared before a test ends, or they would outlive the locals
 * they refer to.
 */
#include "engine/ui/Input.h"

#include <stdexcept>

#include "UiTestWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace eng {
namespace {

using InputTest = testing::UiTest;

// A button that counts its clicks.
struct Counted {
    Button* button;
    // Shared with the subscribed handler, so copies of this struct and the handler see one count.
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
};

// The rectangle is relative to the parent. The handler holds its own copy of the shared pointer,
// so the count stays valid after this function returns and even after the button is destroyed.
Counted MakeButton(Node& parent, const std::string& name, Rect r) {
    Counted c{testing::UiTest::Put<Button>(parent, name, r)};
    c.button->OnClick.Subscribe([n = c.clicks] { ++*n; });
    return c;
}

TEST_F(InputTest, TopmostWinsByDrawingOrder) {
    Counted under = MakeButton(Root(), "Under", {100, 100, 400, 400});
    Counted over = MakeButton(Root(), "Over", {300, 300, 400, 400});
    Counted child = MakeButton(*under.button, "Child", {0, 0, 100, 100});  // top-left of Under
    // Created before Scene on the same spot, so creation order alone would put it underneath.
    Counted kept = MakeButton(SceneManager::Instance().PersistentRoot(), "Kept", {600, 600, 50, 50});
    Counted scene = MakeButton(Root(), "Scene", {600, 600, 50, 50});

    EXPECT_EQ(Input::Tap({350, 350}), over.button);   // overlap: the later sibling
    EXPECT_EQ(Input::Tap({150, 150}), child.button);  // a child is above its parent
    EXPECT_EQ(Input::Tap({250, 150}), under.button);
    // The point also lies in Over, which spans 300..700, and in Scene; the persistent root beats
    // both.
    EXPECT_EQ(Input::Tap({620, 620}), kept.button);   // persistent objects above the scene
    EXPECT_EQ(Input::Tap({1000, 1800}), nullptr);     // nothing there
    EXPECT_EQ(*over.clicks, 1);
    EXPECT_EQ(*child.clicks, 1);
    EXPECT_EQ(*under.clicks, 1);
    EXPECT_EQ(*kept.clicks, 1);
    EXPECT_EQ(*scene.clicks, 0);
}

TEST_F(InputTest, WhatSwallowsAndWhatLetsThrough) {
    // Added first, so everything after it is drawn on top and gets its chance at the tap before
    // it.
    Counted target = MakeButton(Root(), "Target", {0, 0, 1080, 1920});
    auto* label = Put<Label>(Root(), "Caption", {0, 0, 1080, 1920});
    label->SetText("over everything");
    auto* decor = Put<Image>(Root(), "Decor", {0, 0, 1080, 1920});
    decor->SetRaycastTarget(false);
    auto* disabledImage = Put<Image>(Root(), "Disabled", {0, 0, 1080, 1920});
    disabledImage->SetEnabled(false);
    auto* blocker = Put<Image>(Root(), "Blocker", {0, 0, 1080, 1920});
    blocker->SetColor(Color::Clear());  // invisible, still blocks
    blocker->SetActive(false);

    // Labels, non-target images, disabled images and inactive blockers let the tap through.
    EXPECT_EQ(Input::Tap({540, 960}), target.button);

    blocker->SetActive(true);
    EXPECT_EQ(Input::Tap({540, 960}), blocker) << "the blocker takes the tap";
    // Still 1 from the first tap: the second one never came through the blocker.
    EXPECT_EQ(*target.clicks, 1);
}

TEST_F(InputTest, NonInteractableButtonSwallowsTheTap) {
    Counted below = MakeButton(Root(), "Below", {0, 0, 500, 500});
    Counted off = MakeButton(Root(), "Off", {0, 0, 500, 500});
    off.button->SetInteractable(false);
    // Null here means swallowed, not missed: the button below keeps a count of zero although it
    // covers the same point.
    EXPECT_EQ(Input::Tap({250, 250}), nullptr);
    EXPECT_EQ(*below.clicks, 0);
    EXPECT_EQ(*off.clicks, 0);
}

TEST_F(InputTest, CanvasGroups) {
    Counted below = MakeButton(Root(), "Below", {0, 0, 1080, 1920});
    auto* group = Put<CanvasGroup>(Root(), "Dialog", {0, 0, 1080, 1920});
    Put<Image>(*group, "Panel", {200, 200, 680, 680});
    Counted inside = MakeButton(*group, "Inside", {300, 300, 200, 200});
    // A group inside a group, to see whether the outer switch reaches down and how it can be
    // stopped.
    auto* inner = Put<CanvasGroup>(*group, "Inner", {0, 0, 1080, 1920});
    Counted escaped = MakeButton(*inner, "Escaped", {600, 600, 100, 100});

    group->SetInteractable(false);
    EXPECT_EQ(Input::Tap({400, 400}), nullptr) << "button in a non-interactable group";
    EXPECT_EQ(Input::Tap({250, 250}), nullptr) << "the group's panel swallows";
    EXPECT_EQ(Input::Tap({100, 1500}), below.button) << "outside the panel the group has no shape";
    // The point is on Escaped, whose own group is interactable; the outer group alone turns it
    // off.
    EXPECT_EQ(Input::Tap({650, 650}), nullptr);
    inner->SetIgnoreParentGroups(true);
    EXPECT_EQ(Input::Tap({650, 650}), escaped.button) << "ignoreParentGroups stops the outer switch";

    group->SetInteractable(true);
    // Interaction is switched back on first, so the next tap passes through because of the
    // blocking flag alone.
    group->SetBlocksRaycasts(false);
    inner->SetIgnoreParentGroups(false);
    EXPECT_EQ(Input::Tap({400, 400}), below.button) << "not blocking: taps fall through the subtree";
    EXPECT_EQ(*inside.clicks, 0);
    // One click from the tap outside the panel at (100, 1500) and one from the tap that fell
    // through the group.
    EXPECT_EQ(*below.clicks, 2);
}

TEST_F(InputTest, IconInsideButtonClicksTheButton) {
    Counted b = MakeButton(Root(), "Play", {100, 100, 400, 200});
    // The icon covers canvas 110..210 both ways, so the tap at (150, 150) lands on it first and is
    // handed up to the button.
    Put<Image>(*b.button, "Icon", {10, 10, 100, 100});
    EXPECT_EQ(Input::Tap({150, 150}), b.button);
    EXPECT_EQ(*b.clicks, 1);
}

TEST_F(InputTest, PressAndReleaseMustMeetOnTheSameWidget) {
    Counted a = MakeButton(Root(), "A", {0, 0, 400, 400});
    Counted b = MakeButton(Root(), "B", {500, 0, 400, 400});
    // Pressed on A and released on B: neither may count a click.
    Input::PointerDown({100, 100});
    EXPECT_EQ(Input::PointerUp({600, 100}), nullptr);
    EXPECT_EQ(*a.clicks + *b.clicks, 0);

    // The pressed widget goes away before the release: nothing happens, nothing breaks.
    Input::PointerDown({100, 100}, 3);
    a.button->Destroy();
    // Destroy takes effect with the tick, so the button is really gone when pointer 3 is released.
    World::Tick(1.0f / 60.0f);
    EXPECT_EQ(Input::PointerUp({100, 100}, 3), nullptr);
}

TEST_F(InputTest, HitsFollowRotationAndScale) {
    Counted b = MakeButton(Root(), "Diamond", {340, 760, 400, 400});
    b.button->Rect().pivot = {0.5f, 0.5f};
    // With the pivot in the middle this is the centre, so the unrotated square spans x 340..740
    // and y 760..1160.
    b.button->Rect().anchoredPosition = {540, 960};
    b.button->Rect().rotation = 45.0f;
    // Half the diagonal is 200 times the root of 2, about 283, so 270 above the centre is still
    // inside.
    EXPECT_EQ(Input::Tap({540, 960 - 270}), b.button);  // a tip of the diamond, outside the unrotated square
    EXPECT_EQ(Input::Tap({350, 770}), nullptr);          // a corner of the unrotated square
    b.button->Rect().rotation = 0.0f;
    // Scaled to nothing, the button has no area left to hit, even exactly at its pivot.
    b.button->Rect().localScale = {0.0f, 0.0f};
    EXPECT_EQ(Input::Tap({540, 960}), nullptr);
}

TEST_F(InputTest, PressShrinksTheButtonWithoutTouchingItsScale) {
    Counted b = MakeButton(Root(), "B", {0, 0, 400, 400});
    // The game grows the button meanwhile: the press must not fight that tween.
    b.button->Rect().localScale = {0.5f, 0.5f};
    // Grows the scale from 0.5 to 1 in 0.4 seconds, so the press below falls inside the tween and
    // the release comes halfway through it.
    Tween::Scale(b.button, 1.0f, 0.4f);
    Input::PointerDown({100, 100});
    World::Advance(0.2f);
    // The press effect shows in the drawn scale only; localScale stays under the tween's control.
    EXPECT_LT(b.button->DrawScale(), 0.95f);
    EXPECT_TRUE(b.button->IsPressed());
    Input::PointerUp({100, 100});
    // Brings the total to 0.7 seconds, past the tween's end, with time for the press effect to go
    // back.
    World::Advance(0.5f);
    EXPECT_NEAR(b.button->DrawScale(), 1.0f, 1e-4f);
    EXPECT_NEAR(b.button->Rect().localScale.x, 1.0f, 1e-4f) << "the game's tween ended where it meant to";
    EXPECT_EQ(*b.clicks, 1);
}

TEST_F(InputTest, FindTopmostByNameSkipsHiddenNodes) {
    auto* first = Put<Image>(Root(), "Item", {0, 0, 10, 10});
    auto* panel = Put<Node>(Root(), "Panel", {0, 0, 10, 10});
    auto* second = Put<Image>(*panel, "Item", {0, 0, 10, 10});
    auto* faded = Put<Image>(Root(), "Item", {0, 0, 10, 10});
    // Drawn last of the three, so it would win if opacity were not considered.
    faded->SetOpacity(0.0f);
    EXPECT_EQ(Input::FindTopmostByName("Item"), second);
    // Hiding the parent hides the second item as well, which leaves the first.
    panel->SetActive(false);
    EXPECT_EQ(Input::FindTopmostByName("Item"), first);
    EXPECT_EQ(Input::FindTopmostByName("Nope"), nullptr);
}

TEST_F(InputTest, KeysAreAnnounced) {
    std::string seen;
    Input::KeyPressed().Subscribe([&](const std::string& k) { seen = k; });
    PlatformEvent e;
    e.type = PlatformEvent::Type::Key;
    e.key = "Escape";
    Input::Handle(e);
    EXPECT_EQ(seen, "Escape");
    // The handler refers to the local string, so it must not stay subscribed after the test.
    Input::KeyPressed().Clear();
}

TEST_F(InputTest, LongPressIsRaisedOnceAndAClaimedOneTapsNothing) {
    Counted b = MakeButton(Root(), "Depth", {100, 100, 300, 120});
    std::vector<Node*> pressed;
    bool claim = true;
    // Takes the press by reference because the handled flag is the answer sent back to Input. The
    // claim variable is also captured by reference, so each case can change it.
    Input::LongPressed().Subscribe([&](Input::LongPress& press) {
        pressed.push_back(press.receiver);
        press.handled = claim;
    });
    struct Case {
        const char* what;
        float held;
        Vec2 moveTo;
        bool claim;
        size_t longPresses;
        int clicks;
    };
    const Case cases[] = {
        {"a short press is a tap", 0.3f, {200, 150}, true, 0, 1},
        {"held long and claimed", 0.7f, {200, 150}, true, 1, 0},
        {"held long, nobody claims it: still a tap", 0.7f, {200, 150}, false, 1, 1},
        {"a finger that wanders is no long press", 0.7f, {290, 200}, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pressed.clear();
        *b.clicks = 0;
        claim = c.claim;
        Input::PointerDown({200, 150}, 1);
        // The last case moves by (90, 50), about 103 units, yet stays on the button. That is too
        // far for a long press but still a valid tap on release.
        Input::PointerMove(c.moveTo, 1);
        // Holds the pointer in frames of a sixtieth of a second. Updates go on after the long
        // press was raised, which is what shows that it is raised once per hold.
        for (float t = 0.0f; t < c.held; t += 1.0f / 60.0f) {
            World::Tick(1.0f / 60.0f);
            Input::Update();
        }
        Input::PointerUp(c.moveTo, 1);
        EXPECT_EQ(pressed.size(), c.longPresses);
        if (!pressed.empty()) {
            EXPECT_EQ(pressed[0], b.button);
        }
        EXPECT_EQ(*b.clicks, c.clicks);
    }
    Input::LongPressed().Clear();
}

TEST_F(InputTest, AFailingHandlerIsLoggedAndTheNextTapStillWorks) {
    LogCapture log;
    Counted c = MakeButton(Root(), "Save", {100, 100, 300, 300});
    bool fail = true;
    // Subscribed after the counter, so the count has already gone up when this one throws.
    c.button->OnClick.Subscribe([&] {
        if (fail) throw std::runtime_error("disk full");
    });
    // The exception does not leave Tap, which still returns the button it hit.
    EXPECT_EQ(Input::Tap({200, 200}), c.button);
    EXPECT_TRUE(log.Contains("Tap on 'Save' failed: disk full", LogLevel::Error));
    fail = false;
    Input::Tap({200, 200});
    // Both taps were counted, the failing one included.
    EXPECT_EQ(*c.clicks, 2);

    Input::KeyPressed().Subscribe([](const std::string&) { throw std::runtime_error("no"); });
    Input::Key("Escape");
    EXPECT_TRUE(log.Contains("Key 'Escape' failed: no", LogLevel::Error));
    Input::KeyPressed().Clear();
}

}  // namespace
}  // namespace eng
