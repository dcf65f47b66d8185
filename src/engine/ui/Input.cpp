/*
 * Turns pointer positions and key names into calls on nodes. A press finds the node under the
 * point, settles which node should receive it and records that under the pointer's id. Moves and
 * the per-frame Update then amend the record, and the release removes it and runs OnTap only if
 * the point still leads to the same receiver. These steps share one static map, so a move or
 * release without an earlier recorded press delivers nothing.
 */
#include "engine/ui/Input.h"

#include <exception>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clickable.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Platform.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SceneDrawer.h"
#include "engine/ui/TreeSearch.h"

namespace eng {
namespace {

// Keeps scripted taps in their own map entry, so they do not replace a press held under the
// default pointer 0.
constexpr int kSyntheticPointer = -1;

struct Press {
    Node* receiver = nullptr;
    Vec2 at{};
    double since = 0.0;       // Time::RealTime() when the pointer went down
    bool canLong = true;      // still where it went down
    bool longFired = false;   // LongPressed raised for it
    bool longHandled = false; // and a listener took it
    Vec2 last{};              // where it was last seen, for drags
};

std::map<int, Press>& Pressed() {
    static std::map<int, Press> pressed;
    return pressed;
}

// Children are tried from last to first and before the node itself, so the first hit is the
// topmost one. A RectMask that does not contain the point skips its whole subtree; without a mask,
// children are tested even where they stick out of their parent.
Node* HitIn(Node& node, Vec2 p) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return nullptr;
    const bool masked = dynamic_cast<RectMask*>(&node) != nullptr && !node.ContainsCanvasPoint(p);
    for (size_t i = node.ChildCount(); !masked && i-- > 0;)
        if (Node* hit = HitIn(*node.Child(i), p)) return hit;
    if (node.IsRaycastTarget() && node.BlocksRaycasts() && CanvasGroup::AllowsRaycasts(node) &&
        node.ContainsCanvasPoint(p))
        return &node;
    return nullptr;
}

// Interactability is not looked at here: a disabled widget is still the receiver, so it swallows
// the tap instead of passing it to something below.
Node* ReceiverFor(Node* hit) {
    if (!hit || dynamic_cast<Clickable*>(hit)) return hit;
    if (dynamic_cast<Image*>(hit) || dynamic_cast<Label*>(hit)) {
        for (Node* n = hit->Parent(); n; n = n->Parent())
            if (dynamic_cast<Clickable*>(n)) return n;
    }
    return hit;
}

bool Deliverable(const Node* receiver) {
    return receiver && receiver->Interactable() && CanvasGroup::AllowsInteraction(*receiver);
}

// Walks parents before children and overwrites the result on each match, so the last match wins.
// Opacity multiplies on the way down: 0.5 inside 0.5 gives 0.25 and still counts, while a single 0
// rules out the whole subtree.
void FindLast(Node& node, std::string_view name, float opacity, Node*& found) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    opacity *= node.Opacity();
    if (opacity <= 0.0f) return;
    if (node.Name() == name) found = &node;
    for (size_t i = 0; i < node.ChildCount(); ++i) FindLast(*node.Child(i), name, opacity, found);
}

}  // namespace

Node* Input::Raycast(Vec2 p) {
    SceneDrawer::ApplySceneLayouts();
    return RaycastLaidOut(p);
}

Node* Input::RaycastLaidOut(Vec2 p) {
    SceneManager& scenes = SceneManager::Instance();
    if (Node* hit = HitIn(scenes.PersistentRoot(), p)) return hit;
    return HitIn(scenes.Root(), p);
}

void Input::PointerDown(Vec2 p, int pointer) {
    Node* receiver = ReceiverFor(Raycast(p));
    // Comes before the check below, so a press left over from the same pointer is dropped even
    // when the new one lands on nothing deliverable.
    Pressed().erase(pointer);
    if (!Deliverable(receiver)) return;
    Press press{receiver, p, Time::RealTime()};
    press.last = p;
    Pressed()[pointer] = press;
    if (auto* c = dynamic_cast<Clickable*>(receiver)) c->OnPointerDown();
}

// A counter and not a flag, because a tap handler may itself call Tap: depth goes 1, 2, 1, 0, and
// DeliveringTap stays true until the outer handler returns.
int& Input::TapDepth() {
    static int depth = 0;
    return depth;
}

bool Input::DeliveringTap() { return TapDepth() > 0; }

Node* Input::PointerUp(Vec2 p, int pointer) {
    Node* pressed = nullptr;
    bool taken = false;
    if (const auto it = Pressed().find(pointer); it != Pressed().end()) {
        pressed = it->second.receiver;
        taken = it->second.longHandled;
        // The needed fields are copied out first, and the entry goes before any callback runs, so
        // handlers see this pointer as no longer pressed.
        Pressed().erase(it);
    }
    // A pressed widget may have been destroyed and freed since the finger went down.
    if (!InLiveScene(pressed)) return nullptr;
    // The widget hears the release even when no tap follows, for example after the finger slid off
    // it.
    if (auto* c = dynamic_cast<Clickable*>(pressed)) c->OnPointerUp();
    Node* receiver = ReceiverFor(Raycast(p));
    // Interactability is tested again because it may have changed since the press, for instance in
    // OnPointerUp just above.
    if (taken || receiver != pressed || !Deliverable(receiver) || receiver->IsDestroyed()) return nullptr;
    // A handler that fails (a save on a full disk, say) costs that one tap, never the session.
    ++TapDepth();
    try {
        receiver->OnTap();
    } catch (const std::exception& e) {
        Log::Error("Tap on '" + receiver->Name() + "' failed: " + e.what());
    }
    --TapDepth();
    return receiver;
}

void Input::PointerMove(Vec2 p, int pointer) {
    const auto it = Pressed().find(pointer);
    if (it == Pressed().end()) return;
    // Distance is measured from the starting point and the flag is never set back. From x = 100, a
    // move to 130 keeps the long press possible, a move to 145 ends it, and returning to 100 does
    // not restore it.
    if (Vec2::Distance(p, it->second.at) > kLongPressSlop) it->second.canLong = false;
    if (!InLiveScene(it->second.receiver)) return;
    Vec2& last = it->second.last;
    // The widget gets the step since the previous move, not the total: 100 to 130 to 145 reports
    // 30, then 15.
    const Vec2 delta{p.x - last.x, p.y - last.y};
    last = p;
    if (auto* c = dynamic_cast<Clickable*>(it->second.receiver)) c->OnPointerDrag(delta);
}

Event<Input::LongPress&>& Input::LongPressed() {
    static Event<LongPress&> event;
    return event;
}

void Input::Update() {
    const double now = Time::RealTime();
    // Copied: a listener may press, release or reset while it runs.
    std::vector<int> due;
    for (const auto& [pointer, press] : Pressed()) {
        if (press.canLong && !press.longFired && now - press.since >= kLongPressSeconds) due.push_back(pointer);
    }
    for (int pointer : due) {
        const auto it = Pressed().find(pointer);
        if (it == Pressed().end()) continue;
        // Set before the listeners run, so a press is raised once even if a listener throws.
        it->second.longFired = true;
        Node* receiver = it->second.receiver;
        if (!InLiveScene(receiver) || receiver->IsDestroyed()) continue;
        LongPress press{receiver, it->second.at, false};
        try {
            LongPressed().Invoke(press);
        } catch (const std::exception& e) {
            Log::Error("Long press on '" + receiver->Name() + "' failed: " + e.what());
        }
        // Looked up again because a listener may have erased the entry, which would leave the
        // earlier iterator dangling.
        if (const auto again = Pressed().find(pointer); again != Pressed().end() && press.handled) {
            again->second.longHandled = true;
        }
    }
}

Input::TapResult Input::TapDetailed(Vec2 p) {
    TapResult result;
    // Resolved before the tap is delivered, since the handler may change what lies under the
    // point. Both fields are filled in even when the tap is swallowed.
    result.hit = Raycast(p);
    result.receiver = ReceiverFor(result.hit);
    PointerDown(p, kSyntheticPointer);
    result.delivered = PointerUp(p, kSyntheticPointer) != nullptr;
    return result;
}

Node* Input::Tap(Vec2 p) {
    PointerDown(p, kSyntheticPointer);
    return PointerUp(p, kSyntheticPointer);
}

Event<const std::string&>& Input::KeyPressed() {
    static Event<const std::string&> event;
    return event;
}

void Input::Key(std::string_view name) {
    const std::string key(name);
    try {
        KeyPressed().Invoke(key);
    } catch (const std::exception& e) {
        Log::Error("Key '" + key + "' failed: " + e.what());
    }
}

void Input::Handle(const PlatformEvent& e) {
    switch (e.type) {
        case PlatformEvent::Type::PointerDown: PointerDown(e.position, e.pointerId); break;
        case PlatformEvent::Type::PointerUp: PointerUp(e.position, e.pointerId); break;
        case PlatformEvent::Type::PointerMove: PointerMove(e.position, e.pointerId); break;
        case PlatformEvent::Type::Key: Key(e.key); break;
        default: break;
    }
}

Node* Input::FindTopmostByName(std::string_view name) {
    SceneManager& scenes = SceneManager::Instance();
    SceneDrawer::ApplySceneLayouts();
    Node* found = nullptr;
    FindLast(scenes.Root(), name, 1.0f, found);
    // Searched second so that a match among the persistent objects, which lie above the scene,
    // replaces one found in it.
    FindLast(scenes.PersistentRoot(), name, 1.0f, found);
    return found;
}

void Input::Reset() {
    Pressed().clear();
}

bool Input::IsPressing(const Node* node) {
    for (const auto& [pointer, press] : Pressed()) {
        if (press.receiver == node) return true;
    }
    return false;
}

}  // namespace eng
