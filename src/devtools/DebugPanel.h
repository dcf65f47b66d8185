#pragma once
// The developer panel's screen: a dimmed backdrop over the floor and a framed
// panel of entries in sections, the depth and depth-event drop-downs, the box
// that forces the event, the tile-name switch and the label of the last
// difficulty change. It holds widgets only; what an entry does is its owner's.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {
class Button;
class Dropdown;
class Label;
class Toggle;
}  // namespace eng

class DebugPanel : public eng::Node {
 public:
  struct Entry {
    std::string name;  // the element's name: the operation's name
    std::string caption;
    std::function<void()> action;
  };
  struct Section {
    std::string title;
    std::vector<Entry> entries;
  };
  struct Content {
    std::vector<Section> sections;        // the button sections, top to bottom
    Entry goDown;                         // under the two drop-downs
    std::vector<std::string> depths;      // the depth drop-down's entries
    std::vector<std::string> depthEvents; // the depth-event drop-down's entries
    std::function<void()> close;          // the close button
    std::function<void(bool)> tileNames;  // the tile-name switch changed
  };

  static constexpr float kButtonHeight = 124.0f;

  DebugPanel();

  void Build(const Content& content);

  // Shows with a short grow and fade (real time: the panel works while the game
  // is paused); hides at once.
  void Show();
  void Hide();
  bool IsShown() const;

  eng::Dropdown* DepthDropdown() const { return _depthDropdown; }
  eng::Dropdown* DepthEventDropdown() const { return _depthEventDropdown; }
  eng::Toggle* DepthEventToggle() const { return _depthEventToggle; }
  eng::Toggle* TileNamesToggle() const { return _tileNamesToggle; }
  eng::Label* DiffLabel() const { return _diffLabel; }
  // The line under the title that answers the last entry pressed.
  eng::Label* StatusLabel() const { return _statusLabel; }
  void SetStatus(const std::string& text);
  eng::Button* EntryButton(const std::string& name) const;

 private:
  eng::Toggle* MakeToggle(eng::Node& parent, const std::string& name, const std::string& caption, float x, float y);

  eng::Node* _frame = nullptr;
  eng::Dropdown* _depthDropdown = nullptr;
  eng::Dropdown* _depthEventDropdown = nullptr;
  eng::Toggle* _depthEventToggle = nullptr;
  eng::Toggle* _tileNamesToggle = nullptr;
  eng::Label* _diffLabel = nullptr;
  eng::Label* _statusLabel = nullptr;
  std::vector<eng::Button*> _buttons;
};
