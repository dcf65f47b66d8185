/*
 * Builds the stock widgets of a dialog: each function adds a child to the node it is given, or
 * styles an existing one, and returns without keeping any state. Children are added in call order,
 * so a dialog calls Backdrop first and then puts its texts and buttons into the node returned by
 * Panel. Click handlers are left to the caller.
 */
#include "ui/popups/PopupStyle.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/BasePopup.h"

namespace popup_style {

eng::Image* Backdrop(BasePopup& popup) {
  auto* backdrop = popup.AddChild<eng::Image>("Backdrop");
  backdrop->Rect().Stretch();
  backdrop->Rect().sizeDelta = {400.0f, 400.0f};  // still covers the screen while the dialog grows
  backdrop->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.62f});
  return backdrop;
}

eng::Image* Panel(eng::Node& parent, eng::Vec2 size, float y) {
  auto* panel = parent.AddChild<eng::Image>("Panel");
  StylePanel(*panel, size, y);
  return panel;
}

void StylePanel(eng::Image& panel, eng::Vec2 size, float y) {
  panel.SetTexture("Textures/UI/Panel");
  panel.SetColor(eng::Color::White());
  panel.Rect().anchorMin = panel.Rect().anchorMax = {0.5f, 0.5f};
  panel.Rect().pivot = {0.5f, 0.5f};
  panel.Rect().anchoredPosition = {0.0f, y};
  panel.Rect().sizeDelta = size;
}

// The anchors span the panel's top edge, so the width follows the panel: 960 wide less 120 leaves
// 840, with 60 free on either side. With y 70 and height 120 the label covers 70 to 190 from the
// top. Long text wraps and may shrink from fontSize down to 36.
eng::Label* Text(eng::Node& panel, const std::string& name, float y, float height, float fontSize, eng::Color color) {
  auto* label = panel.AddChild<eng::Label>(name);
  label->Rect().anchorMin = {0.0f, 0.0f};
  label->Rect().anchorMax = {1.0f, 0.0f};
  label->Rect().pivot = {0.5f, 0.0f};
  label->Rect().anchoredPosition = {0.0f, y};
  label->Rect().sizeDelta = {-120.0f, height};
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetWrap(true);
  label->SetAutoSize(true, 36.0f, fontSize);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  if (name == "Title") label->SetFontPath(kTitleFont);
  return label;
}

eng::Button* TextButton(eng::Node& parent, const std::string& name, const std::string& caption, eng::Vec2 position,
                        eng::Vec2 size) {
  auto* button = parent.AddChild<eng::Button>(name);
  button->SetTexture("Textures/UI/Button");
  button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.5f};
  button->Rect().pivot = {0.5f, 0.5f};
  button->Rect().anchoredPosition = position;
  button->Rect().sizeDelta = size;
  auto* label = button->AddChild<eng::Label>("Caption");
  label->Rect().Stretch();
  // Keeps the caption off the frame: a 400 by 150 button leaves it 360 by 130.
  label->Rect().sizeDelta = {-40.0f, -20.0f};
  label->SetText(caption);
  label->SetFontSize(kButtonTextSize);
  label->SetAutoSize(true, 36.0f, kButtonTextSize);
  label->SetColor(kBodyColor);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  return button;
}

// Finds the label by the child name that TextButton gives it, so the two names must stay the same.
// A child of another type yields nullptr.
eng::Label* Caption(eng::Button& button) { return dynamic_cast<eng::Label*>(button.FindChild("Caption")); }

eng::Button* CloseButton(eng::Node& panel) {
  auto* button = panel.AddChild<eng::Button>("CloseButton");
  button->SetTexture("Textures/UI/Close");
  button->SetPreserveAspect(true);
  button->Rect().anchorMin = button->Rect().anchorMax = {1.0f, 0.0f};
  button->Rect().pivot = {0.5f, 0.5f};
  // The centre lies 40 inside both edges and the button is 130 wide, so it sticks out of the
  // corner by 25.
  button->Rect().anchoredPosition = {-40.0f, 40.0f};
  button->Rect().sizeDelta = {130.0f, 130.0f};
  return button;
}

}  // namespace popup_style
