#pragma once
// The shared look of the game's dialogs: a dimmed backdrop that keeps taps off
// the screen behind, a framed panel, a gold title, body text and framed buttons.

#include <string>

#include "engine/scene/Math.h"

namespace eng {
class Button;
class Image;
class Label;
class Node;
}  // namespace eng
class BasePopup;

namespace popup_style {
inline const eng::Color kTitleColor{1.0f, 0.82f, 0.35f, 1.0f};
inline const eng::Color kBodyColor{0.95f, 0.9f, 0.8f, 1.0f};
constexpr float kTitleSize = 64.0f;
// Dialog titles (a label named "Title") use the display face.
constexpr const char* kTitleFont = "fonts/Title.ttf";
constexpr float kBodySize = 44.0f;
constexpr float kButtonTextSize = 48.0f;

// Full-screen dim layer; the dialog's first child.
eng::Image* Backdrop(BasePopup& popup);
// The framed panel, centred (offset `y` from the centre, y down).
eng::Image* Panel(eng::Node& parent, eng::Vec2 size, float y = 0.0f);
// Gives an image of the dialog's own (a panel class) the framed panel's look and place.
void StylePanel(eng::Image& panel, eng::Vec2 size, float y = 0.0f);
// A label across the panel at `y` from its top, with its height.
eng::Label* Text(eng::Node& panel, const std::string& name, float y, float height, float fontSize, eng::Color color);
// A framed button with a caption, centred at `position` from the panel's centre.
eng::Button* TextButton(eng::Node& parent, const std::string& name, const std::string& caption, eng::Vec2 position,
                        eng::Vec2 size = {400.0f, 150.0f});
// The caption label of a button made by TextButton.
eng::Label* Caption(eng::Button& button);
// The round close button in the panel's top-right corner.
eng::Button* CloseButton(eng::Node& panel);
}  // namespace popup_style
