#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Clickable.h"
#include "engine/ui/Input.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SceneDrawer.h"

namespace eng {
namespace {

// Gold, like the frames of the game's own dialogs, and opaque enough to read on the board.
constexpr Color kRingColor{1.0f, 0.84f, 0.35f, 0.95f};

void Collect(Node& node, float opacity, std::vector<Node*>& out) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    opacity *= node.Opacity();
    if (opacity <= 0.0f) return;
    if (dynamic_cast<Clickable*>(&node) && node.Interactable() && CanvasGroup::AllowsInteraction(node)) {
        out.push_back(&node);
    }
    for (size_t i = 0; i < node.ChildCount(); ++i) Collect(*node.Child(i), opacity, out);
}

// Whether a tap at the widget's centre reaches it (and not a dialog above it).
// The scene must be laid out already.
bool Reachable(Node* node) {
    const Rect r = node->CanvasRect();
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    for (Node* n = Input::RaycastLaidOut(node->CanvasCenter()); n != nullptr; n = n->Parent()) {
        if (n == node) return true;
        if (dynamic_cast<Clickable*>(n)) return false;  // another widget is in the way
    }
    return false;
}

std::vector<Node*> Focusable() {
    SceneDrawer::ApplySceneLayouts();
    std::vector<Node*> all;
    SceneManager& scenes = SceneManager::Instance();
    Collect(scenes.Root(), 1.0f, all);
    Collect(scenes.PersistentRoot(), 1.0f, all);
    std::vector<Node*> out;
    for (Node* n : all)
        if (Reachable(n)) out.push_back(n);
    return out;
}

}  // namespace

FocusNavigator::FocusNavigator() {
    keys_ = Subscription::To(Input::KeyPressed(), [this](const std::string& key) { HandleKey(key); });
    scenes_ = Subscription::To(SceneManager::Instance().SceneLoaded, [this](const std::string&) { Forget(); });
}

void FocusNavigator::SetFocus(Node* node) {
    focused_ = node;
    focusedName_ = node ? node->Name() : std::string();
}

void FocusNavigator::Forget() {
    SetFocus(nullptr);
    previous_ = nullptr;
    previousName_.clear();
}

void FocusNavigator::RememberCovered(const std::vector<Node*>& nodes) {
    if (focused_ == nullptr || std::find(nodes.begin(), nodes.end(), focused_) != nodes.end()) return;
    // Still in the tree (covered by a dialog, say) rather than gone: the place to come back to.
    std::vector<Node*> all;
    SceneManager& scenes = SceneManager::Instance();
    Collect(scenes.Root(), 1.0f, all);
    Collect(scenes.PersistentRoot(), 1.0f, all);
    if (std::find(all.begin(), all.end(), focused_) != all.end() && focused_->Name() == focusedName_) {
        previous_ = focused_;
        previousName_ = focusedName_;
    }
}

std::vector<Node*> FocusNavigator::Candidates() {
    std::vector<Node*> nodes = Focusable();
    // Rows first: widgets whose centres lie within half the smaller height of
    // each other share a row, and a row reads left to right.
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](Node* a, Node* b) { return a->CanvasCenter().y < b->CanvasCenter().y; });
    std::vector<Node*> ordered;
    size_t start = 0;
    while (start < nodes.size()) {
        const float rowY = nodes[start]->CanvasCenter().y;
        float rowHeight = nodes[start]->CanvasRect().height;
        size_t end = start + 1;
        while (end < nodes.size()) {
            rowHeight = std::min(rowHeight, nodes[end]->CanvasRect().height);
            if (nodes[end]->CanvasCenter().y - rowY > rowHeight * 0.5f) break;
            ++end;
        }
        std::stable_sort(nodes.begin() + static_cast<std::ptrdiff_t>(start),
                         nodes.begin() + static_cast<std::ptrdiff_t>(end),
                         [](Node* a, Node* b) { return a->CanvasCenter().x < b->CanvasCenter().x; });
        ordered.insert(ordered.end(), nodes.begin() + static_cast<std::ptrdiff_t>(start),
                       nodes.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return ordered;
}

Node* FocusNavigator::Focused() const {
    SceneDrawer::ApplySceneLayouts();
    return FocusedAsLaidOut();
}

Node* FocusNavigator::FocusedAsLaidOut() const {
    if (focused_ == nullptr) return nullptr;
    // Found among the live widgets before it is touched: the old one may be freed.
    std::vector<Node*> all;
    SceneManager& scenes = SceneManager::Instance();
    Collect(scenes.Root(), 1.0f, all);
    Collect(scenes.PersistentRoot(), 1.0f, all);
    if (std::find(all.begin(), all.end(), focused_) == all.end() || focused_->Name() != focusedName_) return nullptr;
    return Reachable(focused_) ? focused_ : nullptr;
}

Node* FocusNavigator::Current(const std::vector<Node*>& nodes) const {
    auto among = [&nodes](Node* n, const std::string& name) {
        return n != nullptr && std::find(nodes.begin(), nodes.end(), n) != nodes.end() && n->Name() == name;
    };
    if (among(focused_, focusedName_)) return focused_;
    if (among(previous_, previousName_)) return previous_;
    return nullptr;
}

bool FocusNavigator::HandleKey(std::string_view key) {
    if (key == "Left" || key == "A") {
        Move(Direction::Left);
    } else if (key == "Right" || key == "D") {
        Move(Direction::Right);
    } else if (key == "Up" || key == "W") {
        Move(Direction::Up);
    } else if (key == "Down" || key == "S") {
        Move(Direction::Down);
    } else if (key == "Tab") {
        Step(+1);
    } else if (key == "Shift+Tab") {
        Step(-1);
    } else if (key == "Return" || key == "Space" || key == "Keypad Enter") {
        Activate();
    } else {
        return false;
    }
    return true;
}

void FocusNavigator::Step(int by) {
    const std::vector<Node*> nodes = Candidates();
    shown_ = true;
    RememberCovered(nodes);
    if (nodes.empty()) {
        SetFocus(nullptr);
        return;
    }
    const auto it = std::find(nodes.begin(), nodes.end(), Current(nodes));
    if (it == nodes.end()) {
        SetFocus(by >= 0 ? nodes.front() : nodes.back());
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(nodes.size());
    const std::ptrdiff_t index = ((it - nodes.begin()) + by % n + n) % n;
    SetFocus(nodes[static_cast<size_t>(index)]);
}

void FocusNavigator::Move(Direction direction) {
    const std::vector<Node*> nodes = Candidates();
    shown_ = true;
    RememberCovered(nodes);
    Node* current = Current(nodes);
    // No focus yet, or back from a closed dialog: the first key only shows the ring.
    if (current == nullptr || current != focused_ || nodes.size() < 2) {
        SetFocus(nodes.empty() ? nullptr : (current ? current : nodes.front()));
        return;
    }
    const Vec2 from = current->CanvasCenter();
    const bool horizontal = direction == Direction::Left || direction == Direction::Right;
    const float sign = (direction == Direction::Right || direction == Direction::Down) ? 1.0f : -1.0f;
    Node* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    Node* wrap = nullptr;
    float wrapOffset = std::numeric_limits<float>::max();
    float wrapReach = -std::numeric_limits<float>::max();
    for (Node* n : nodes) {
        if (n == current) continue;
        const Vec2 to = n->CanvasCenter();
        const float along = (horizontal ? to.x - from.x : to.y - from.y) * sign;
        const float across = std::fabs(horizontal ? to.y - from.y : to.x - from.x);
        // Ahead means more along the way than off to the side (a 45 degree cone
        // widened a little, so a slightly offset button in the next row counts).
        if (along > 1.0f && across <= along * 1.5f) {
            const float score = along + across * 2.0f;
            if (score < bestScore) {
                bestScore = score;
                best = n;
            }
        }
        // Wrapping: the far end of the same row or column, nearest the line first.
        const float offset = std::round(across / 10.0f);
        if (along < -1.0f && (offset < wrapOffset || (offset == wrapOffset && -along > wrapReach))) {
            wrapOffset = offset;
            wrapReach = -along;
            wrap = n;
        }
    }
    if (best != nullptr) {
        SetFocus(best);
    } else if (wrap != nullptr) {
        SetFocus(wrap);
    }
}

void FocusNavigator::Activate() {
    Node* current = Focused();
    if (current == nullptr || !shown_) {
        // The first press shows where the focus is rather than pressing something unseen.
        Step(0);
        return;
    }
    Input::Tap(current->CanvasCenter());
}

void FocusNavigator::Draw(Renderer& renderer) const {
    if (!shown_) return;
    // The frame has laid the scene out before drawing it.
    Node* current = FocusedAsLaidOut();
    if (current == nullptr) return;
    Rect r = current->CanvasRect();
    r.x -= kRingMargin;
    r.y -= kRingMargin;
    r.width += 2.0f * kRingMargin;
    r.height += 2.0f * kRingMargin;
    renderer.OutlineRect(r, kRingColor, kRingThickness);
}

}  // namespace eng
