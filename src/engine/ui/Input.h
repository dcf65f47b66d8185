#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Math.h"

namespace eng {

class Node;
struct PlatformEvent;

// Taps and keys. A tap at a canvas point goes to the topmost raycast target under
// it (the persistent objects above the scene, later siblings above earlier ones,
// children above their parent):
// - inactive and destroyed nodes are never hit; transparent ones are;
// - a CanvasGroup that does not block raycasts lets taps through its subtree;
// - a hit plain Image or Label inside a Button/Toggle/Dropdown taps that widget;
// - the tap is delivered (Node::OnTap) only when the receiver is interactable and
//   no enclosing CanvasGroup says otherwise; else it is swallowed, so a full-screen
//   blocker image or a non-interactable dialog keeps taps from what lies below.
// A pointer that goes down on one widget and up on another taps nothing.
//
// Long press: a pointer held on the same receiver for kLongPressSeconds of real
// time, without wandering more than kLongPressSlop units, raises LongPressed once
// (checked by Update, which the frame loop calls after the world's tick). A
// listener that sets `handled` takes the press: its release taps nothing. An
// unclaimed long press is an ordinary tap on release, so buttons keep working
// for slow fingers.
//
// The frame loop feeds platform events in; scripts and tests call Tap directly:
//   eng::Input::Tap({540, 960});
//   if (auto* b = eng::Input::FindTopmostByName("PlayButton")) eng::Input::Tap(b->CanvasCenter());
class Input {
public:
    struct TapResult {
        Node* hit = nullptr;       // the raycast target under the point
        Node* receiver = nullptr;  // who the tap was for (hit, or the widget around it)
        bool delivered = false;    // receiver's OnTap ran
    };

    // The topmost raycast target under the point, or nullptr.
    static Node* Raycast(Vec2 canvasPoint);
    // The same without laying the scene out first, for callers that test many
    // points after one SceneDrawer::ApplySceneLayouts.
    static Node* RaycastLaidOut(Vec2 canvasPoint);
    // A whole tap (down and up at the point). Returns the node whose OnTap ran, or nullptr.
    static Node* Tap(Vec2 canvasPoint);
    static TapResult TapDetailed(Vec2 canvasPoint);

    struct LongPress {
        Node* receiver = nullptr;  // who a tap there would be for
        Vec2 position{};           // where the pointer went down
        bool handled = false;      // a listener took it: the release taps nothing
    };
    static constexpr float kLongPressSeconds = 0.6f;
    static constexpr float kLongPressSlop = 40.0f;

    static void PointerDown(Vec2 canvasPoint, int pointer = 0);
    // A pressed pointer moved: the widget it went down on hears the drag, and
    // once it is too far from where it went down it can no longer become a long press.
    static void PointerMove(Vec2 canvasPoint, int pointer = 0);
    // Returns the node whose OnTap ran, or nullptr.
    static Node* PointerUp(Vec2 canvasPoint, int pointer = 0);

    // Raises KeyPressed (the window's keys, "key NAME" in scripts).
    static void Key(std::string_view name);
    static Event<const std::string&>& KeyPressed();

    static Event<LongPress&>& LongPressed();
    // Raises LongPressed for the presses that have just lasted long enough.
    static void Update();

    // Routes a platform event (pointer and key events; others are ignored).
    static void Handle(const PlatformEvent& event);

    // The last node in drawing order (so the topmost) with that name that is
    // visible: active in the hierarchy, not destroyed, opacity above 0.
    static Node* FindTopmostByName(std::string_view name);

    // Forgets pressed pointers (scene resets in tests).
    static void Reset();
    // Whether a pointer that is still down went down on `node`.
    static bool IsPressing(const Node* node);

    // True while a tap's handler runs (what it opens was asked for by a finger).
    static bool DeliveringTap();

private:
    static int& TapDepth();
};

}  // namespace eng
