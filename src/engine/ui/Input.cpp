#include "engine/ui/Input.h"

#include <exception>
#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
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

constexpr int kSyntheticPointer = -1;

std::map<int, Node*>& Pressed() {
    static std::map<int, Node*> pressed;
    return pressed;
}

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
    Pressed().erase(pointer);
    if (!Deliverable(receiver)) return;
    Pressed()[pointer] = receiver;
    if (auto* c = dynamic_cast<Clickable*>(receiver)) c->OnPointerDown();
}

Node* Input::PointerUp(Vec2 p, int pointer) {
    Node* pressed = nullptr;
    if (const auto it = Pressed().find(pointer); it != Pressed().end()) {
        pressed = it->second;
        Pressed().erase(it);
    }
    // A pressed widget may have been destroyed and freed since the finger went down.
    if (!InLiveScene(pressed)) return nullptr;
    if (auto* c = dynamic_cast<Clickable*>(pressed)) c->OnPointerUp();
    Node* receiver = ReceiverFor(Raycast(p));
    if (receiver != pressed || !Deliverable(receiver) || receiver->IsDestroyed()) return nullptr;
    // A handler that fails (a save on a full disk, say) costs that one tap, never the session.
    try {
        receiver->OnTap();
    } catch (const std::exception& e) {
        Log::Error("Tap on '" + receiver->Name() + "' failed: " + e.what());
    }
    return receiver;
}

Input::TapResult Input::TapDetailed(Vec2 p) {
    TapResult result;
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
        case PlatformEvent::Type::Key: Key(e.key); break;
        default: break;
    }
}

Node* Input::FindTopmostByName(std::string_view name) {
    SceneManager& scenes = SceneManager::Instance();
    SceneDrawer::ApplySceneLayouts();
    Node* found = nullptr;
    FindLast(scenes.Root(), name, 1.0f, found);
    FindLast(scenes.PersistentRoot(), name, 1.0f, found);
    return found;
}

void Input::Reset() {
    Pressed().clear();
}

}  // namespace eng
