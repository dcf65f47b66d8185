/*
 * Makes the pieces the combat screen is put together from. The makers add a child to the parent
 * they are given, set its look and return a plain pointer, so a caller can go on adjusting it;
 * placement by centre comes from Put in the header. Text and Picture are also used inside
 * IconButton, while Burst and SkillEffect only configure particles and leave playing them to
 * others. SetNumber and ScaleTo are meant for repeated calls and do nothing when the node already
 * shows the wanted state.
 */
#include "combat/CombatWidgets.h"

#include <charconv>
#include <string_view>

#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "ui/ParticleFXItem.h"

namespace combat_widgets {
// The header declares these extern, so the regions share one object per colour. They are filled at
// start-up; a static initialiser in another source file should not count on them being set yet.
const eng::Color kGold = eng::Color::FromHex("#f0b63c");
const eng::Color kParchment = eng::Color::FromHex("#efe0b8");
const eng::Color kDimParchment = eng::Color::FromHex("#b9a98a");
const eng::Color kRed = eng::Color::FromHex("#ff4a3a");
const eng::Color kPlate{0.07f, 0.03f, 0.06f, 0.88f};
const eng::Color kShadow{0.0f, 0.0f, 0.0f, 0.85f};

// A null texture leaves the image without one, for a caller that picks it later. Raycasts are off
// so that a picture lying on a button does not take the press meant for it.
eng::Image* Picture(eng::Node& parent, const std::string& name, const char* texture, eng::Vec2 center,
                    eng::Vec2 size) {
  auto* image = Put<eng::Image>(parent, name, center, size);
  if (texture != nullptr) image->SetTexture(texture);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

// The label comes back without text. Auto size lets a long text shrink to 60% of the asked size
// and no further: 50 may go down to 30.
eng::Label* Text(eng::Node& parent, const std::string& name, eng::Vec2 center, eng::Vec2 size, float fontSize,
                 eng::Color color, const char* font) {
  auto* label = Put<eng::Label>(parent, name, center, size);
  label->SetFontPath(font);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  label->SetAutoSize(true, fontSize * 0.6f, fontSize);
  return label;
}

// A square framed button with a picture, and its caption under it. Captions
// sit on one line (`captionY`, in the parent's space) whatever the button's
// size, and shrink with their button.
eng::Button* IconButton(eng::Node& parent, const std::string& name, const char* plate, const char* icon,
                        const std::string& caption, eng::Vec2 center, float size, float captionY) {
  auto* button = Put<eng::Button>(parent, name, center, {size, size});
  button->SetTexture(plate);
  button->SetPreserveAspect(true);
  if (icon != nullptr) {
    Picture(*button, "Icon", icon, {size * 0.5f, size * 0.5f}, {size * 0.62f, size * 0.62f});
  }
  // The caption is a child of the button, so `captionY` is moved into the button's space, which
  // starts at its top edge. With center.y 1340, size 200 and captionY 1462 the top is 1240 and the
  // caption lands at 222, 22 below the button's lower edge.
  Text(*button, "Caption", {size * 0.5f, captionY - (center.y - size * 0.5f)}, {size + 30.0f, 50.0f}, 36.0f,
       kParchment);
  // The cast relies on the name: "Caption" is the label added just above, and the picture is
  // called "Icon".
  static_cast<eng::Label*>(button->FindChild("Caption"))->SetText(caption);
  return button;
}

// A message banner: a dark plate with one big line on it.
eng::Node* Banner(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 center,
                  eng::Vec2 size, float fontSize, eng::Color color) {
  auto* plate = Put<eng::Image>(parent, name, center, size);
  plate->SetColor(kPlate);
  plate->SetRaycastTarget(false);
  // Stretched over the plate instead of placed by centre, so the text area follows the plate's
  // size. Callers get the plate back and reach the label by its name.
  auto* label = plate->AddChild<eng::Label>("Text");
  label->Rect().Stretch();
  label->SetFontPath(kTitleFont);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  label->SetAutoSize(true, fontSize * 0.5f, fontSize);
  label->SetText(text);
  return plate;
}

eng::ParticleSystem* Burst(eng::Node& parent, const std::string& name, eng::Vec2 center, const char* texture,
                           eng::Color color, int count, float speed, float size) {
  auto* effect = Put<eng::ParticleSystem>(parent, name, center, {10.0f, 10.0f});
  effect->SetTexture(texture);
  auto& settings = effect->Settings();
  settings.duration = 0.3f;
  // No steady emission: the particles all come from the burst. The limit of twice the count leaves
  // room for a second burst while the first is still fading, as particles outlive the 0.3 second
  // duration; a count of 20 allows 40.
  settings.emissionRate = 0.0f;
  settings.burst = count;
  settings.maxParticles = count * 2;
  settings.lifetimeMin = 0.35f;
  settings.lifetimeMax = 0.7f;
  settings.speedMin = speed * 0.5f;
  settings.speedMax = speed;
  settings.sizeMin = size * 0.6f;
  settings.sizeMax = size;
  settings.startColor = color;
  return effect;
}

// One maker for two kinds of effect. Looping gives a slow, steady stream from a wide area;
// otherwise everything leaves at once, faster and from a small spot. Rate and burst exclude each
// other: 10 per second with no burst, or a burst of 24 with no rate. Either particle system may be
// missing and is then skipped.
ParticleFXItem* SkillEffect(eng::Node& parent, const std::string& name, eng::Vec2 center, eng::Color color,
                            bool looping) {
  auto* item = Put<ParticleFXItem>(parent, name, center, {10.0f, 10.0f});
  eng::ParticleSystem* main = item->Particle();
  if (main != nullptr) {
    main->SetTexture("Textures/UI/Particles/Glow");
    auto& settings = main->Settings();
    settings.looping = looping;
    settings.duration = looping ? 1.0f : 0.4f;
    settings.emissionRate = looping ? 10.0f : 0.0f;
    settings.burst = looping ? 0 : 24;
    settings.lifetimeMin = 0.5f;
    settings.lifetimeMax = 1.0f;
    settings.speedMin = looping ? 20.0f : 90.0f;
    settings.speedMax = looping ? 60.0f : 240.0f;
    settings.sizeMin = 24.0f;
    settings.sizeMax = 56.0f;
    settings.shapeRadius = looping ? 90.0f : 20.0f;
    settings.gravity = {0.0f, looping ? -40.0f : 0.0f};
    settings.startColor = color;
  }
  if (eng::ParticleSystem* sparks = item->AddChildEffect("Sparks")) {
    sparks->SetTexture("Textures/UI/Particles/Spark");
    auto& settings = sparks->Settings();
    settings.looping = looping;
    settings.duration = looping ? 1.0f : 0.4f;
    settings.emissionRate = looping ? 6.0f : 0.0f;
    settings.burst = looping ? 0 : 12;
    settings.speedMin = 60.0f;
    settings.speedMax = 180.0f;
    settings.sizeMin = 12.0f;
    settings.sizeMax = 26.0f;
    settings.startColor = color;
  }
  // Comes last so that the sparks child already exists when the item is coloured.
  item->ChangeColor(color);
  return item;
}

// Returns a copy, so a caller may change it freely. The scene's three skill colours are read anew
// on each call; without a GameColors instance the defaults stand.
GameColors::Palette Palette() {
  // The defaults are read from fixed colour texts: once is enough.
  static const GameColors::Palette defaults = GameColors::DefaultPalette();
  GameColors::Palette palette = defaults;
  if (GameColors* colors = GameColors::Instance()) {
    palette.poisonSkillColor = colors->PoisonSkillColor();
    palette.bleedingSkillColor = colors->BleedingSkillColor();
    palette.diseaseSkillColor = colors->DiseaseSkillColor();
  }
  return palette;
}

void SetNumber(eng::Label* label, int value) {
  // The longest int, -2147483648, takes 11 characters, so the conversion cannot run out of room.
  // to_chars writes no terminating zero, which is why the text's length is taken from the returned
  // end.
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  const std::string_view text(digits, static_cast<std::size_t>(end - digits));
  if (label->Text() != text) label->SetText(std::string(text));
}

void ScaleTo(eng::Node* node, float to, float seconds) {
  // Both conditions are needed: a node that is at `to` right now but still has a tween may be on
  // its way elsewhere, so it gets the new tween.
  if (eng::Tween::CountOf(node) == 0 && node->Rect().localScale == eng::Vec2{to, to}) return;
  eng::Tween::Scale(node, to, seconds);
}
}  // namespace combat_widgets
