#pragma once
// Closed dialogs' screens waiting for the next dialog of their type. One lives on
// the persistent root, so a screen kept on one floor serves the first fight of
// the next; it goes with the game's objects (world reset, quitting). The screens
// are held outside the tree: nothing updates, draws, finds or taps them.

#include <array>
#include <functional>
#include <memory>

#include "engine/scene/Node.h"
#include "ui/popups/PopupsTypes.h"

class KeptScreens : public eng::Node {
 public:
  KeptScreens();
  ~KeptScreens() override;

  // The one there is, or nullptr.
  static KeptScreens* Instance();
  // The one there is, made on the persistent root when there is none.
  static KeptScreens& Ensure();

  // Moves `screen` (a node with a parent) here; false, and nothing moved, when the type
  // already has a screen.
  bool Keep(PopupsTypes type, eng::Node& screen);
  // The screen kept for the type, still held here until the caller moves it under its
  // dialog (Node::SetParent), or nullptr. A screen `fits` refuses is freed.
  eng::Node* Take(PopupsTypes type, const std::function<bool(eng::Node&)>& fits = {});

 protected:
  void OnDestroy() override;

 private:
  // One holder per type: the kept screen is its only child while it waits.
  std::array<std::unique_ptr<eng::Node>, kPopupTypeCount> _holders;
};
