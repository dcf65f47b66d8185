/*
 * Builds the shared widgets of the town panels and supplies their colours. Each builder adds a
 * child to the given parent, positions it through one placement helper and returns it for further
 * setup, so callers can override what was set here. Colours come from the scene's palette when
 * there is one and from the default palette otherwise.
 */
#include "town/TownStyle.h"

#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/GameColors.h"

namespace town_style {
namespace {
// Both anchors sit on one point, so sizeDelta is the real size and does not follow the parent's.
// The middle pivot makes the anchored position the centre.
void Place(eng::Node& node, eng::Vec2 centre, eng::Vec2 size) {
  // Both anchors sit on one point, so sizeDelta is the real size and does not follow the parent's.
  node.Rect().anchorMin = node.Rect().anchorMax = {0.5f, 0.0f};
  node.Rect().pivot = {0.5f, 0.5f};
  node.Rect().anchoredPosition = centre;
  node.Rect().sizeDelta = size;
}
}  // namespace

eng::Label* TextAt(eng::Node& parent, const std::string& name, eng::Vec2 centre, eng::Vec2 size, float fontSize,
                   eng::Color color) {
  auto* label = parent.AddChild<eng::Label>(name);
  Place(*label, centre, size);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetWrap(true);
  // The given font size is the upper limit; long text shrinks towards 36 to fit its box.
  label->SetAutoSize(true, 36.0f, fontSize);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  return label;
}

eng::Image* ImageAt(eng::Node& parent, const std::string& name, const std::string& texturePath, eng::Vec2 centre,
                    eng::Vec2 size) {
  auto* image = parent.AddChild<eng::Image>(name);
  Place(*image, centre, size);
  // An empty path leaves the picture without a texture, for callers that set one later.
  if (!texturePath.empty()) image->SetTexture(texturePath);
  image->SetPreserveAspect(true);
  // Pictures ignore taps, so an icon laid over a button does not block it.
  image->SetRaycastTarget(false);
  return image;
}

eng::Button* ButtonAt(eng::Node& parent, const std::string& name, const std::string& caption, eng::Vec2 centre,
                      eng::Vec2 size) {
  auto* button = parent.AddChild<eng::Button>(name);
  button->SetTexture("Textures/UI/Button");
  Place(*button, centre, size);
  auto* label = button->AddChild<eng::Label>("Caption");
  label->Rect().Stretch();
  // On a stretched rect the negative size is an inset: a 300 by 100 button leaves its caption 264
  // by 82.
  label->Rect().sizeDelta = {-36.0f, -18.0f};
  label->SetText(caption);
  label->SetFontSize(46.0f);
  label->SetAutoSize(true, 36.0f, 46.0f);
  label->SetColor(kBody);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  return button;
}

eng::Image* PlateAt(eng::Node& parent, const std::string& name, eng::Vec2 centre, eng::Vec2 size) {
  auto* plate = parent.AddChild<eng::Image>(name);
  Place(*plate, centre, size);
  plate->SetTexture("Textures/UI/TileFrame");
  plate->SetColor(kPlate);
  plate->SetRaycastTarget(false);
  return plate;
}

eng::Color LevelColor(int level) {
  if (GameColors* colors = GameColors::Instance()) return colors->GetLevelColor(level);
  const GameColors::Palette palette = GameColors::DefaultPalette();
  switch (level) {
    case 1: return palette.level1Color;
    case 2: return palette.level2Color;
    case 3: return palette.level3Color;
    case 4: return palette.level4Color;
    case 5: return palette.level5Color;
    // Without a scene palette, levels outside 1 to 5 come out white.
    default: return eng::Color::White();
  }
}

eng::Color MissingCoinsColor() {
  if (GameColors* colors = GameColors::Instance()) return colors->MissingCoinsColor();
  return GameColors::DefaultPalette().missingCoinsColor;
}

// Made for nodes whose resting scale is 1, since that value is written before and after the shake.
// A null node is ignored.
void ShakeScale(eng::Node* node, float seconds, float strength, int vibrato, float randomness) {
  if (node == nullptr) return;
  // The running tween must end before the reset, or it could write its distorted scale over it.
  // The new shake then starts from 1 and repeated shakes do not add up.
  eng::Tween::Kill(node);
  node->Rect().localScale = {1.0f, 1.0f};
  // The callback keeps the plain pointer, so the node has to outlive the shake.
  eng::Tween::ShakeScale(node, seconds, strength, vibrato, randomness).Realtime(true).OnComplete([node] {
    node->Rect().localScale = {1.0f, 1.0f};
  });
}
}  // namespace town_style
