#pragma once
// The look shared by the town's panels: positioned labels, pictures and framed
// buttons, all placed by their centre from the top-centre of their parent
// (x to the right, y down), in canvas units.

#include <string>

#include "engine/scene/Math.h"

namespace eng {
class Button;
class Image;
class Label;
class Node;
}  // namespace eng

namespace town_style {
inline const eng::Color kGold{1.0f, 0.82f, 0.35f, 1.0f};
inline const eng::Color kBody{0.95f, 0.9f, 0.8f, 1.0f};
inline const eng::Color kDim{0.75f, 0.7f, 0.62f, 1.0f};
inline const eng::Color kPlate{0.07f, 0.05f, 0.09f, 0.82f};
constexpr const char* kTitleFont = "fonts/Title.ttf";

eng::Label* TextAt(eng::Node& parent, const std::string& name, eng::Vec2 centre, eng::Vec2 size, float fontSize,
                   eng::Color color);
eng::Image* ImageAt(eng::Node& parent, const std::string& name, const std::string& texturePath, eng::Vec2 centre,
                    eng::Vec2 size);
// A framed button with a caption label named "Caption".
eng::Button* ButtonAt(eng::Node& parent, const std::string& name, const std::string& caption, eng::Vec2 centre,
                      eng::Vec2 size);
// A dark plate behind a group of elements (not a tap target).
eng::Image* PlateAt(eng::Node& parent, const std::string& name, eng::Vec2 centre, eng::Vec2 size);
// The scene palette's colours (the default palette when the scene has none).
eng::Color LevelColor(int level);
eng::Color MissingCoinsColor();
// Restores the scale of a node after a shake of its scale ends or is cut short.
void ShakeScale(eng::Node* node, float seconds, float strength, int vibrato, float randomness);
}  // namespace town_style
