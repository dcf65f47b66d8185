#pragma once
// The combat screen's building blocks, shared by its regions (portrait, player,
// buttons, feedback): its layout lines, faces, colours and the small makers of
// its pictures, texts, buttons, banners and particle effects.

#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "ui/GameColors.h"

namespace eng {
class Button;
class Image;
class Label;
class ParticleSystem;
}  // namespace eng
class ParticleFXItem;

namespace combat_widgets {
inline constexpr float kPanelWidth = 1000.0f;
inline constexpr float kPanelHeight = 1560.0f;
// Centre line of the enemy's portrait, and of the bottom row of buttons and
// its captions (clear of the panel's lower frame).
inline constexpr float kAvatarY = 372.0f;
inline constexpr float kButtonRowY = 1340.0f;
inline constexpr float kCaptionY = 1462.0f;

inline constexpr const char* kTitleFont = "fonts/Title.ttf";
inline constexpr const char* kBodyFont = "fonts/Body.ttf";

extern const eng::Color kGold;
extern const eng::Color kParchment;
extern const eng::Color kDimParchment;
extern const eng::Color kRed;
extern const eng::Color kPlate;
extern const eng::Color kShadow;
inline constexpr eng::Vec2 kShadowOffset{6.0f, 6.0f};

// Timings and sizes of the screen's animations.
inline constexpr float kMarkerSeconds = 0.2f;
inline constexpr float kFrameTurnSeconds = 0.2f;
inline constexpr float kBumpSeconds = 0.5f;
inline constexpr float kBumpStartScale = 0.6f;
inline constexpr float kMessageGrowSeconds = 0.1f;
inline constexpr float kMessageStaySeconds = 0.6f;
inline constexpr float kMessageFlattenSeconds = 0.2f;
inline constexpr float kShakeSeconds = 0.1f;
inline constexpr float kShakeStrength = 0.2f;
inline constexpr int kShakeVibrato = 5;
inline constexpr float kSwordStepSeconds = 0.1f;
inline constexpr float kFlashSeconds = 0.3f;
inline constexpr float kLifeShakeSeconds = 0.3f;
// The sword's rest and thrust positions (y grows down: the thrust goes up).
inline constexpr eng::Vec2 kSwordRest{0.0f, -30.0f};
inline constexpr eng::Vec2 kSwordThrust{0.0f, -90.0f};

// A child placed by its centre, in its parent's space from the top-left corner.
template <class T>
T* Put(eng::Node& parent, const std::string& name, eng::Vec2 center, eng::Vec2 size) {
  T* node = parent.AddChild<T>();
  node->SetName(name);
  node->Rect().anchorMin = node->Rect().anchorMax = {0.0f, 0.0f};
  node->Rect().pivot = {0.5f, 0.5f};
  node->Rect().anchoredPosition = center;
  node->Rect().sizeDelta = size;
  return node;
}

eng::Image* Picture(eng::Node& parent, const std::string& name, const char* texture, eng::Vec2 center, eng::Vec2 size);
eng::Label* Text(eng::Node& parent, const std::string& name, eng::Vec2 center, eng::Vec2 size, float fontSize,
                 eng::Color color, const char* font = kBodyFont);
// A square framed button with a picture, and its caption under it. Captions
// sit on one line (`captionY`, in the parent's space) whatever the button's
// size, and shrink with their button.
eng::Button* IconButton(eng::Node& parent, const std::string& name, const char* plate, const char* icon,
                        const std::string& caption, eng::Vec2 center, float size, float captionY);
// A message banner: a dark plate with one big line on it.
eng::Node* Banner(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 center,
                  eng::Vec2 size, float fontSize, eng::Color color);
eng::ParticleSystem* Burst(eng::Node& parent, const std::string& name, eng::Vec2 center, const char* texture,
                           eng::Color color, int count, float speed, float size);
ParticleFXItem* SkillEffect(eng::Node& parent, const std::string& name, eng::Vec2 center, eng::Color color,
                            bool looping);
// The scene's skill colours over the default palette.
GameColors::Palette Palette();
// Shows the number as the label's text; a label already showing it is left alone, and
// no string is made for it.
void SetNumber(eng::Label* label, int value);
// Tweens the node's scale to `to` (both axes). A node with no tween of its own that
// already rests there gets none: that tween would only write the same value every
// frame until its end, and whoever moves the node next kills its tweens first.
void ScaleTo(eng::Node* node, float to, float seconds);
}  // namespace combat_widgets
