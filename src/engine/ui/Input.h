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

    static void PointerDown(Vec2 canvasPoint, int pointer = 0);
    // Returns the node whose OnTap ran, or nullptr.
    static Node* PointerUp(Vec2 canvasPoint, int pointer = 0);

    // Raises KeyPressed (the window's keys, "key NAME" in scripts).
    static void Key(std::string_view name);
    static Event<const std::string&>& KeyPressed();

    // Routes a platform event (pointer and key events; others are ignored).
    static void Handle(const PlatformEvent& event);

    // The last node in drawing order (so the topmost) with that name that is
    // visible: active in the hierarchy, not destroyed, opacity above 0.
    static Node* FindTopmostByName(std::string_view name);

    // Forgets pressed pointers (scene resets in tests).
    static void Reset();
};

}  // namespace eng
