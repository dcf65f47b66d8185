#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Math.h"

namespace eng {

class Node;
class Renderer;

// Plays every screen without a pointer. The focusable widgets are the ones a
// tap at their centre would press (Button, Toggle, Dropdown and the game's own
// Clickable nodes): interactable, visible and not covered, so an open dialog
// alone takes the focus and a disabled or hidden widget is skipped.
//
//   arrows / WASD   move the ring to the nearest widget that way (wrapping to
//                   the far side of the row or column)
//   Tab, Shift+Tab  next / previous in reading order (rows top to bottom, then
//                   left to right), wrapping
//   Return, Space   press the focused widget (the same path as a tap)
//
// The ring appears with the first of these keys and hides when a pointer is
// used. Controllers arrive as the same keys (GamepadKeys).
class FocusNavigator {
public:
    FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    // The widgets that can take the focus now, in reading order.
    static std::vector<Node*> Candidates();

    // True when the key was one of the navigator's (whatever it then did).
    bool HandleKey(std::string_view key);
    // The focused widget when it is still focusable, else nullptr.
    Node* Focused() const;
    bool RingShown() const { return shown_ && Focused() != nullptr; }
    // A pointer was used: the ring goes until the next navigation key.
    void HideRing() { shown_ = false; }

    // The ring around the focused widget, above everything else. Call it after
    // the frame's layouts and scene drawing (GameLoop does).
    void Draw(Renderer& renderer) const;

    static constexpr float kRingThickness = 8.0f;
    static constexpr float kRingMargin = 6.0f;

private:
    enum class Direction { Left, Right, Up, Down };
    void Move(Direction direction);
    void Step(int by);
    void Activate();

    void SetFocus(Node* node);
    Node* FocusedAsLaidOut() const;
    void Forget();
    // Keeps the focused widget as the place to return to when it is covered.
    void RememberCovered(const std::vector<Node*>& nodes);
    // The focused widget among `nodes`; else the one focused before it (the
    // board cell a closed dialog covered), so play resumes where it left off.
    Node* Current(const std::vector<Node*>& nodes) const;

    // Compared by address (and name) only: the widget may be gone and its
    // memory reused, so a new scene starts without focus.
    Node* focused_ = nullptr;
    std::string focusedName_;
    Node* previous_ = nullptr;
    std::string previousName_;
    bool shown_ = false;
    Subscription keys_;
    Subscription scenes_;
};

}  // namespace eng
