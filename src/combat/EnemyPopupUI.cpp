// Over 600 lines: the combat screen builds every widget, effect and animation of
// the fight here; it is one screen, and its layout reads best in one place.
#include "combat/EnemyPopupUI.h"

#include <array>
#include <utility>

#include "audio/AudioEngine.h"
#include "combat/EnemyInfoPanel.h"
#include "combat/EnemyPopup.h"
#include "combat/EnemySkills.h"
#include "data/DepthEventDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "data/ModelManager.h"
#include "dungeon/DepthEventsManager.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/EnemyTile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/TextureStore.h"
#include "state/Persistent.h"
#include "ui/GameColors.h"
#include "ui/ParticleFXItem.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1560.0f;
// Centre line of the enemy's portrait, and of the bottom row of buttons and
// its captions (clear of the panel's lower frame).
constexpr float kAvatarY = 372.0f;
constexpr float kButtonRowY = 1340.0f;
constexpr float kCaptionY = 1462.0f;

const char* const kTitleFont = "fonts/Title.ttf";
const char* const kBodyFont = "fonts/Body.ttf";

const eng::Color kGold = eng::Color::FromHex("#f0b63c");
const eng::Color kParchment = eng::Color::FromHex("#efe0b8");
const eng::Color kDimParchment = eng::Color::FromHex("#b9a98a");
const eng::Color kRed = eng::Color::FromHex("#ff4a3a");
const eng::Color kPlate{0.07f, 0.03f, 0.06f, 0.88f};
const eng::Color kShadow{0.0f, 0.0f, 0.0f, 0.85f};
constexpr eng::Vec2 kShadowOffset{6.0f, 6.0f};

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

eng::Image* Picture(eng::Node& parent, const std::string& name, const char* texture, eng::Vec2 center,
                    eng::Vec2 size) {
  auto* image = Put<eng::Image>(parent, name, center, size);
  if (texture != nullptr) image->SetTexture(texture);
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  return image;
}

eng::Label* Text(eng::Node& parent, const std::string& name, eng::Vec2 center, eng::Vec2 size, float fontSize,
                 eng::Color color, const char* font = kBodyFont) {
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
  Text(*button, "Caption", {size * 0.5f, captionY - (center.y - size * 0.5f)}, {size + 30.0f, 50.0f}, 36.0f,
       kParchment);
  static_cast<eng::Label*>(button->FindChild("Caption"))->SetText(caption);
  return button;
}

// A message banner: a dark plate with one big line on it.
eng::Node* Banner(eng::Node& parent, const std::string& name, const std::string& text, eng::Vec2 center,
                  eng::Vec2 size, float fontSize, eng::Color color) {
  auto* plate = Put<eng::Image>(parent, name, center, size);
  plate->SetColor(kPlate);
  plate->SetRaycastTarget(false);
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
  item->ChangeColor(color);
  return item;
}

GameColors::Palette Palette() {
  if (GameColors* colors = GameColors::Instance()) {
    GameColors::Palette palette = GameColors::DefaultPalette();
    palette.poisonSkillColor = colors->PoisonSkillColor();
    palette.bleedingSkillColor = colors->BleedingSkillColor();
    palette.diseaseSkillColor = colors->DiseaseSkillColor();
    return palette;
  }
  return GameColors::DefaultPalette();
}

struct Cry {
  std::string_view enemy;
  AudioEngine::Clips clip;
};
using C = AudioEngine::Clips;
constexpr std::array<Cry, 30> kCries{{
    {"Rat", C::Rat},
    {"Fly", C::fly},
    {"Ghost", C::Ghost},
    {"Doll", C::HauntedDoll},
    {"Zombie", C::RottenZombie},
    {"Bat", C::Bat},
    {"Spider", C::Spider},
    {"Blob", C::Blob},
    {"Wolf", C::Wolf},
    {"Orc", C::Orc},
    {"AshZombie", C::AshZombie},
    {"DragonCub", C::DragonCub},
    {"FireGolem", C::FireGolem},
    {"Demon", C::Demon},
    {"Phoenix", C::Phoenix},
    {"Crow", C::Crow},
    {"Guard", C::Guard},
    {"SkeletonWarrior", C::SkeletonWarrior},
    {"PrisonBot", C::PrisonBot},
    {"LivingArmor", C::LivingArmor},
    {"VoidParasite", C::VoidParasite},
    {"VoidGhast", C::VoidGhast},
    {"VoidBeast", C::VoidBeast},
    {"VoidHunter", C::VoidHunter},
    {"VoidTentacle", C::VoidTentacle},
    {"Scarecrow", C::TheScarecrow},
    {"SpiderQueen", C::SpiderQueen},
    {"FireDragon", C::FireDragon},
    {"Executioner", C::Executioneer},
    {"VoidKing", C::VoidKing},
}};
}  // namespace

EnemyPopupUI::EnemyPopupUI() : eng::Node("EnemyPopupUI") {
  Rect().Stretch();
  Build();
}

EnemyPopupUI::~EnemyPopupUI() = default;

void EnemyPopupUI::OnDestroy() { _hudConnections.clear(); }

// ---- layout ----

void EnemyPopupUI::Build() {
  auto* backdrop = AddChild<eng::Image>("Backdrop");
  backdrop->Rect().Stretch();
  backdrop->Rect().sizeDelta = {400.0f, 400.0f};  // still covers the screen while the dialog grows
  backdrop->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.7f});

  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  panel->SetRaycastTarget(true);
  _content = panel;

  BuildEnemySection(*panel);
  BuildPlayerSection(*panel);
  BuildButtons(*panel);
  BuildEffects(*panel);

  _closeButton = popup_style::CloseButton(*panel);

  _enemyInfoPanel = AddChild<EnemyInfoPanel>();
  _enemyInfoPanel->Hide();
}

void EnemyPopupUI::BuildEnemySection(eng::Node& panel) {
  _nameLabel = Text(panel, "NameLabel", {500.0f, 82.0f}, {740.0f, 90.0f}, 62.0f, kGold, kTitleFont);
  _typeLabel = Text(panel, "TypeLabel", {500.0f, 148.0f}, {600.0f, 48.0f}, 38.0f, kDimParchment);

  _avatarContainer = Put<eng::Node>(panel, "AvatarContainer", {500.0f, kAvatarY}, {380.0f, 380.0f});
  _avatar = Picture(*_avatarContainer, "Avatar", nullptr, {190.0f, 190.0f}, {380.0f, 380.0f});
  _avatar->SetPreserveAspect(false);

  // The coins this enemy carries, on a plate over the portrait's top-left corner.
  auto* loot = Put<eng::Image>(*_avatarContainer, "Loot", {80.0f, 36.0f}, {156.0f, 64.0f});
  loot->SetColor(kPlate);
  loot->SetRaycastTarget(false);
  _loot = loot;
  Picture(*_loot, "CoinIcon", "Textures/UI/CoinIcon", {34.0f, 32.0f}, {58.0f, 58.0f});
  _coinsLootLabel = Text(*_loot, "CoinsLootLabel", {104.0f, 32.0f}, {96.0f, 58.0f}, 44.0f, kGold, kTitleFont);
  _loot->SetActive(false);

  _enemyFrozenIcon = Picture(*_avatarContainer, "EnemyFrozenIcon", "Textures/UI/Frozen", {340.0f, 40.0f},
                             {110.0f, 110.0f});
  _enemyFrozenIcon->SetActive(false);

  _skullContainer = Put<eng::Node>(*_avatarContainer, "SkullContainer", {190.0f, 190.0f}, {330.0f, 330.0f});
  auto* shade = _skullContainer->AddChild<eng::Image>("Shade");
  shade->Rect().Stretch();
  shade->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.55f});
  shade->SetRaycastTarget(false);
  Picture(*_skullContainer, "Skull", "Textures/UI/Skull", {165.0f, 165.0f}, {260.0f, 260.0f});
  _skullContainer->Rect().localScale = {0.0f, 0.0f};

  // Below the loot plate, on a dark disc and with a dark shadow, so the red
  // number reads on the portrait even while the portrait flashes red.
  _enemyLifeLossBumpBacking = Picture(*_avatarContainer, "EnemyLifeLossBumpBacking", "Textures/UI/Particles/Glow",
                                      {200.0f, 132.0f}, {330.0f, 250.0f});
  _enemyLifeLossBumpBacking->SetColor(eng::Color{0.05f, 0.02f, 0.04f, 0.92f});
  _enemyLifeLossBumpBacking->Rect().localScale = {0.0f, 0.0f};
  _enemyLifeLossBumpShadow = Text(*_avatarContainer, "EnemyLifeLossBumpShadow", eng::Vec2{200.0f, 128.0f} + kShadowOffset,
                                  {320.0f, 190.0f}, 140.0f, kShadow, kTitleFont);
  _enemyLifeLossBumpShadow->Rect().localScale = {0.0f, 0.0f};
  _enemyLifeLossBumpLabel =
      Text(*_avatarContainer, "EnemyLifeLossBumpLabel", {200.0f, 128.0f}, {320.0f, 190.0f}, 140.0f, kRed, kTitleFont);
  _enemyLifeLossBumpLabel->Rect().localScale = {0.0f, 0.0f};

  // Left column: the enemy's life, then its next attack.
  Picture(panel, "EnemyLifeIcon", "Textures/UI/Heart", {140.0f, 262.0f}, {104.0f, 104.0f});
  _lifeLabel = Text(panel, "LifeLabel", {140.0f, 344.0f}, {200.0f, 64.0f}, 58.0f, kParchment, kTitleFont);
  Text(panel, "NextAttackCaption", {140.0f, 412.0f}, {230.0f, 46.0f}, 36.0f, kDimParchment)->SetText("Next attack");
  _attackFrame = Picture(panel, "AttackFrame", "Textures/UI/TileFrame", {140.0f, 510.0f}, {168.0f, 168.0f});
  _nextAttackIcon = Picture(panel, "NextAttackIcon", nullptr, {140.0f, 510.0f}, {112.0f, 112.0f});
  _nextAttackLabel = Text(panel, "NextAttackLabel", {140.0f, 624.0f}, {200.0f, 60.0f}, 54.0f, kRed, kTitleFont);

  // Right column: the enemy's defence, then the information button.
  Picture(panel, "EnemyDefenseIcon", "Textures/UI/ShieldIcon", {860.0f, 262.0f}, {104.0f, 104.0f});
  _defenseLabel = Text(panel, "DefenseLabel", {860.0f, 344.0f}, {200.0f, 64.0f}, 58.0f, kParchment, kTitleFont);
  _enemyInfoButton = Put<eng::Button>(panel, "EnemyInfoButton", {860.0f, 510.0f}, {140.0f, 140.0f});
  _enemyInfoButton->SetTexture("Textures/UI/Panel");
  Text(*_enemyInfoButton, "Mark", {70.0f, 70.0f}, {120.0f, 120.0f}, 80.0f, kGold, kTitleFont)->SetText("?");
  Text(panel, "InfoCaption", {860.0f, 612.0f}, {230.0f, 46.0f}, 36.0f, kDimParchment)->SetText("Enemy info");

  // In the gap between the portrait and the quote, so it covers neither.
  _enemyTurnMarker = Banner(panel, "EnemyTurnMarker", "Enemy's Turn", {500.0f, 604.0f}, {340.0f, 56.0f}, 38.0f, kRed);
  _enemyTurnMarker->Rect().localScale = {0.0f, 0.0f};

  _enemyQuoteLabel = Text(panel, "EnemyQuoteLabel", {500.0f, 690.0f}, {860.0f, 96.0f}, 38.0f, kParchment);
  _enemyQuoteLabel->SetWrap(true);
  _enemyQuoteByLabel = Text(panel, "EnemyQuoteByLabel", {500.0f, 762.0f}, {620.0f, 46.0f}, 36.0f, kDimParchment);

  _ambushedMessage = Banner(panel, "AmbushedMessage", "Ambushed!", {500.0f, kAvatarY}, {900.0f, 150.0f}, 88.0f, kRed);
  _ambushedMessage->Rect().localScale = {1.0f, 0.0f};
}

void EnemyPopupUI::BuildPlayerSection(eng::Node& panel) {
  auto* divider = Put<eng::Image>(panel, "Divider", {500.0f, 796.0f}, {820.0f, 4.0f});
  divider->SetColor(kGold.WithAlpha(0.6f));
  divider->SetRaycastTarget(false);

  _playerTurnMarker = Banner(panel, "PlayerTurnMarker", "Your Turn", {500.0f, 842.0f}, {360.0f, 70.0f}, 42.0f, kGold);
  _playerTurnMarker->Rect().localScale = {0.0f, 0.0f};

  // The weapon: the sword and the value it hits with.
  auto* weapon = Put<eng::Node>(panel, "Weapon", {200.0f, 1000.0f}, {180.0f, 180.0f});
  _swordIcon = Picture(*weapon, "SwordIcon", "Textures/UI/SwordIcon", {90.0f, 90.0f}, {150.0f, 150.0f});
  _swordIcon->Rect().anchorMin = _swordIcon->Rect().anchorMax = {0.5f, 0.5f};
  _swordIcon->Rect().anchoredPosition = kSwordRest;
  _attackValueLabel = Text(panel, "AttackValueLabel", {200.0f, 1098.0f}, {200.0f, 64.0f}, 58.0f, kParchment, kTitleFont);

  _lifeContainer = Put<eng::Node>(panel, "LifeContainer", {500.0f, 990.0f}, {230.0f, 230.0f});
  Picture(*_lifeContainer, "Heart", "Textures/UI/Heart", {115.0f, 115.0f}, {230.0f, 230.0f});
  _lifeValueLabel = Text(*_lifeContainer, "LifeValueLabel", {115.0f, 108.0f}, {180.0f, 110.0f}, 76.0f,
                         eng::Color::White(), kTitleFont);
  _shieldOnHearth = Picture(*_lifeContainer, "ShieldOnHearth", "Textures/UI/ShieldIcon", {195.0f, 185.0f},
                            {130.0f, 130.0f});
  _shieldOnHearth->SetActive(false);

  _lifeLossBumpShadow = Text(panel, "LifeLossBumpShadow", eng::Vec2{680.0f, 890.0f} + kShadowOffset, {260.0f, 170.0f},
                             120.0f, kShadow, kTitleFont);
  _lifeLossBumpShadow->Rect().localScale = {0.0f, 0.0f};
  _lifeLossBumpLabel = Text(panel, "LifeLossBumpLabel", {680.0f, 890.0f}, {260.0f, 170.0f}, 120.0f, kRed, kTitleFont);
  _lifeLossBumpLabel->Rect().localScale = {0.0f, 0.0f};

  _playerDefenseIcon = Picture(panel, "PlayerDefenseIcon", "Textures/UI/ShieldIcon", {800.0f, 990.0f},
                               {130.0f, 130.0f});
  _defenseValueLabel = Text(panel, "DefenseValueLabel", {800.0f, 1098.0f}, {200.0f, 64.0f}, 58.0f, kParchment,
                            kTitleFont);

  _skills = Put<EnemySkills>(panel, "EnemySkills", {370.0f, 1162.0f}, {104.0f, 104.0f});
  _debuffInfoButton = _skills->PlayerDebuffIconContainer()->AddChild<eng::Button>("DebuffInfoButton");
  _debuffInfoButton->Rect().Stretch();
  _debuffInfoButton->SetColor(eng::Color::Clear());

  // Over the enemy's quote, above the divider: the player's life, weapon and
  // defence stay in sight while the blow lands.
  _criticalHitMessage =
      Banner(panel, "CriticalHitMessage", "Critical Hit!", {500.0f, 728.0f}, {900.0f, 130.0f}, 84.0f, kRed);
  _criticalHitMessage->Rect().localScale = {1.0f, 0.0f};
}

void EnemyPopupUI::BuildButtons(eng::Node& panel) {
  constexpr float y = kButtonRowY;
  _scrollsButton = IconButton(panel, "ScrollsButton", "Textures/UI/ScrollButton", nullptr, "Scrolls", {140.0f, y}, 150.0f,
                              kCaptionY);
  _defenseButton =
      IconButton(panel, "DefenseButton", "Textures/UI/Panel", nullptr, "Shield", {320.0f, y}, 160.0f, kCaptionY);
  auto* dimShield = Picture(*_defenseButton, "ShieldBack", "Textures/UI/ShieldIcon", {80.0f, 80.0f}, {104.0f, 104.0f});
  dimShield->SetColor(eng::Color{0.35f, 0.35f, 0.4f, 0.6f});
  _defenseImage = Picture(*_defenseButton, "DefenseImage", "Textures/UI/ShieldIcon", {80.0f, 80.0f}, {104.0f, 104.0f});
  _defenseImage->SetFill(eng::Image::FillMethod::Radial360, 1.0f);
  // The body face: the title face's wide capitals did not fit "Cooldown" on
  // the button and broke the word. The text holds its own line break.
  // A dark copy under it keeps the white text readable over the shield's bright half.
  _defenseCooldownShadow = Text(*_defenseButton, "DefenseCooldownShadow", eng::Vec2{80.0f, 80.0f} + eng::Vec2{3.0f, 3.0f},
                                {146.0f, 110.0f}, 36.0f, kShadow);
  _defenseCooldownLabel = Text(*_defenseButton, "DefenseCooldownLabel", {80.0f, 80.0f}, {146.0f, 110.0f}, 36.0f,
                               eng::Color::White());

  _attackButton = IconButton(panel, "AttackButton", "Textures/UI/Panel", "Textures/UI/SwordIcon", "Attack",
                             {500.0f, y}, 190.0f, kCaptionY);
  _potionsButton = IconButton(panel, "PotionsButton", "Textures/UI/Panel", "Textures/UI/PotionIcon", "Potion",
                              {680.0f, y}, 160.0f, kCaptionY);
  _potionsCountLabel = Text(*_potionsButton, "PotionsCountLabel", {130.0f, 30.0f}, {80.0f, 60.0f}, 50.0f, kGold,
                            kTitleFont);
  _tonicsButton = IconButton(panel, "TonicsButton", "Textures/UI/Panel", "Textures/UI/TonicIcon", "Tonic",
                             {860.0f, y}, 160.0f, kCaptionY);
  _tonicsCountLabel = Text(*_tonicsButton, "TonicsCountLabel", {130.0f, 30.0f}, {80.0f, 60.0f}, 50.0f, kGold,
                           kTitleFont);

  _passTurnButton = popup_style::TextButton(panel, "PassTurnButton", "Pass", {0.0f, 600.0f}, {300.0f, 120.0f});
  _passTurnButton->SetActive(false);
}

void EnemyPopupUI::BuildEffects(eng::Node& panel) {
  const eng::Vec2 avatar{500.0f, kAvatarY};
  const eng::Vec2 heart{500.0f, 990.0f};
  _playerAttackSFX.push_back(Burst(panel, "PlayerAttackSparks", avatar, "Textures/UI/Particles/Spark",
                                   eng::Color::FromHex("#ffe08a"), 26, 420.0f, 34.0f));
  _playerAttackSFX.push_back(Burst(panel, "PlayerAttackSlash", avatar, "Textures/UI/Particles/Glow",
                                   eng::Color::FromHex("#fff4d6"), 14, 300.0f, 60.0f));
  _enemyAttackSFX.push_back(Burst(panel, "EnemyAttackSparks", heart, "Textures/UI/Particles/Spark", kRed, 26,
                                  420.0f, 34.0f));
  _enemyAttackSFX.push_back(Burst(panel, "EnemyAttackBlood", heart, "Textures/UI/Particles/Glow",
                                  eng::Color::FromHex("#b3261e"), 14, 300.0f, 60.0f));
  _fireParticle = Burst(panel, "FireParticle", avatar, "Textures/UI/Particles/Glow", eng::Color::FromHex("#ff7a1f"),
                        40, 360.0f, 70.0f);
  _iceParticle = Burst(panel, "IceParticle", avatar, "Textures/UI/Particles/Spark", eng::Color::FromHex("#9fe6ff"),
                       40, 300.0f, 40.0f);
  _vampirismParticle = Burst(panel, "VampirismParticle", avatar, "Textures/UI/Particles/Glow",
                             eng::Color::FromHex("#c0143c"), 36, 320.0f, 56.0f);
  _scrollHealingParticle = Burst(panel, "ScrollHealingParticle", heart, "Textures/UI/Particles/Glow",
                                 eng::Color::FromHex("#6cff9a"), 36, 240.0f, 60.0f);
  _potionHealingParticle = Burst(panel, "PotionHealingParticle", heart, "Textures/UI/Particles/Spark",
                                 eng::Color::FromHex("#ff6a7a"), 30, 240.0f, 40.0f);
  _tonicParticle = Burst(panel, "TonicParticle", heart, "Textures/UI/Particles/Spark", eng::Color::FromHex("#8fd0ff"),
                         30, 240.0f, 40.0f);
  _scrollStrenghtAttack = Burst(panel, "ScrollStrenghtAttack", {200.0f, 1000.0f}, "Textures/UI/Particles/Glow",
                                eng::Color::FromHex("#ffb040"), 30, 220.0f, 56.0f);
  _scrollStrenghtDefense = Burst(panel, "ScrollStrenghtDefense", {800.0f, 990.0f}, "Textures/UI/Particles/Glow",
                                 eng::Color::FromHex("#7fb0e0"), 30, 220.0f, 56.0f);
  _shieldSFX = Burst(panel, "ShieldSFX", heart, "Textures/UI/Particles/Spark", eng::Color::FromHex("#cfe3ff"), 24,
                     260.0f, 36.0f);

  const GameColors::Palette palette = Palette();
  _enemySkillMarkerSFX = SkillEffect(panel, "EnemySkillMarkerSFX", heart, palette.poisonSkillColor, true);
  _bleedSkillSFX = SkillEffect(panel, "BleedSkillSFX", heart, palette.bleedingSkillColor, false);
  _poisonSkillSFX = SkillEffect(panel, "PoisonSkillSFX", heart, palette.poisonSkillColor, false);
  _enemyHealSkillSFX = SkillEffect(panel, "EnemyHealSkillSFX", avatar, eng::Color::FromHex("#6cff9a"), false);
  _disintegrateSkillSFX = SkillEffect(panel, "DisintegrateSkillSFX", {680.0f, kButtonRowY},
                                      eng::Color::FromHex("#d9c8ff"), false);
  _diseaseSkillSFX = SkillEffect(panel, "DiseaseSkillSFX", heart, palette.diseaseSkillColor, false);
}

// ---- set-up and refresh ----

void EnemyPopupUI::Setup(EnemyTile* enemyTile, EnemyPopup* enemyPopup) {
  _enemyTile = enemyTile;
  _enemyPopup = enemyPopup;
  const EnemyDataRecord* data = enemyTile != nullptr ? enemyTile->EnemyData() : nullptr;
  const EEnemyType type = enemyTile != nullptr ? enemyTile->Type() : EEnemyType::Animal;

  _avatar->SetTexture(enemyTile != nullptr ? enemyTile->TileTexture() : nullptr);
  _nameLabel->SetText(data != nullptr ? data->NameEn() : std::string());
  _typeLabel->SetText(std::string(EnumName(type)));
  _enemyQuoteLabel->SetText(data != nullptr ? "\"" + data->QuoteEn() + "\"" : std::string());
  _enemyQuoteByLabel->SetText(data != nullptr ? "-" + data->QuoteByEn() + "-" : std::string());
  _enemyInfoPanel->Hide();
  SetCooldownText("");
  _loot->SetActive(false);
  for (eng::Node* marker : {_playerTurnMarker, _enemyTurnMarker}) {
    eng::Tween::Kill(marker);
    eng::Tween::Scale(marker, 0.0f, kMarkerSeconds);
  }
  if (Persistent* persistent = Persistent::Instance()) {
    const int attack = persistent->Data().D_Player.D_PlayerAttack;
    if (auto sword = dungeon_links::GetTexture(Persistent::SwordTextureName(attack), "Swords")) {
      _swordIcon->SetTexture(sword);
    }
  }
  _shieldOnHearth->SetActive(false);
  _ambushedMessage->Rect().localScale = {1.0f, 0.0f};
  PlayEnemySound(data != nullptr ? EnumName(data->Identifier()) : std::string_view());
  UpdateEnemyAttackUI(EnemySkillsDataIdentifier::None, type, 0);

  _hudConnections.clear();
  if (DungeonHUD* hud = DungeonHUD::Instance()) {
    _hudConnections.push_back(eng::Subscription::To(hud->CombatCriticalHit, [this] { ShowCriticalHitMessage(); }));
    _hudConnections.push_back(eng::Subscription::To(hud->CombatHealingEffect, [this] { PlayScrollHealingEffect(); }));
    _hudConnections.push_back(
        eng::Subscription::To(hud->CombatStrengthAttackEffect, [this] { PlayScrollStrenghtAttackParticle(); }));
    _hudConnections.push_back(
        eng::Subscription::To(hud->CombatStrengthDefenseEffect, [this] { PlayScrollStrenghtDefenseParticle(); }));
  }
}

std::string EnemyPopupUI::PlayerLifeText() {
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::PainFree)) return {};
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? std::to_string(persistent->CurrentPlayerLife()) : std::string();
}

void EnemyPopupUI::Update(float) {
  if (_enemyTile == nullptr) return;
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  const PlayerData& player = persistent->Data().D_Player;
  _lifeValueLabel->SetText(PlayerLifeText());
  _potionsCountLabel->SetText(std::to_string(player.D_PlayerPotions));
  _tonicsCountLabel->SetText(std::to_string(player.D_PlayerTonics));
  if (_enemyPopup != nullptr) _attackValueLabel->SetText(std::to_string(_enemyPopup->CurrentWeaponValue()));
  _defenseValueLabel->SetText(std::to_string(persistent->PlayerBonusedDefense()));
  _defenseLabel->SetText(std::to_string(_enemyTile->EnemyDefense()));
  _lifeLabel->SetText(std::to_string(_enemyTile->EnemyLife()));
}

// ---- turns, shield, next attack ----

void EnemyPopupUI::SetTurnMarker(int turn) {
  const bool players = turn == static_cast<int>(EnemyPopup::ETurn::Player);
  eng::Tween::Kill(_playerTurnMarker);
  eng::Tween::Kill(_enemyTurnMarker);
  eng::Tween::Scale(_playerTurnMarker, players ? 1.0f : 0.0f, kMarkerSeconds);
  eng::Tween::Scale(_enemyTurnMarker, players ? 0.0f : 1.0f, kMarkerSeconds);
}

void EnemyPopupUI::SetCooldownText(const std::string& text) {
  _defenseCooldownLabel->SetText(text);
  _defenseCooldownShadow->SetText(text);
}

void EnemyPopupUI::SetDefenseCooldownUI(int amount) {
  SetCooldownText("");
  switch (amount) {
    case 0:
      _defenseImage->SetFillAmount(1.0f);
      break;
    case 1:
      _defenseImage->SetFillAmount(0.66f);
      SetCooldownText("Cooldown\n1 turn");
      break;
    case 2:
      _defenseImage->SetFillAmount(0.33f);
      SetCooldownText("Cooldown\n2 turns");
      break;
    case 3:
      _defenseImage->SetFillAmount(0.0f);
      SetCooldownText("Cooldown\n3 turns");
      break;
    default:
      break;
  }
}

void EnemyPopupUI::EnableShieldOnHearth() {
  _shieldOnHearth->SetActive(true);
  PlayEffect(_shieldSFX);
  AudioEngine::Play(AudioEngine::Clips::ShieldPickup);
}

void EnemyPopupUI::RemoveShield() {
  _shieldOnHearth->SetActive(false);
  PlayEffect(_shieldSFX);
  AudioEngine::Play(AudioEngine::Clips::ShieldBreak);
}

bool EnemyPopupUI::ShieldIsUp() const { return _shieldOnHearth->ActiveSelf(); }

void EnemyPopupUI::UpdatePlayerDefenseWithAnimation() {
  if (Persistent* persistent = Persistent::Instance()) {
    _defenseValueLabel->SetText(std::to_string(persistent->PlayerBonusedDefense()));
  }
  eng::Tween::Kill(_playerDefenseIcon, true);
  _playerDefenseIcon->Rect().localScale = {1.0f, 1.0f};
  eng::Tween::ShakeScale(_playerDefenseIcon, kLifeShakeSeconds, 0.25f).OnComplete([icon = _playerDefenseIcon] {
    icon->Rect().localScale = {1.0f, 1.0f};
  });
}

std::shared_ptr<eng::Texture> EnemyPopupUI::GetEnemyTypeTexture(EEnemyType type) const {
  std::shared_ptr<eng::Texture>* slot = nullptr;
  switch (type) {
    case EEnemyType::Animal: slot = &_animalAttackImage; break;
    case EEnemyType::Undead: slot = &_undeadAttackImage; break;
    case EEnemyType::Magical: slot = &_magicalAttackImage; break;
    case EEnemyType::Humanoid: slot = &_humanoidAttackImage; break;
  }
  if (slot == nullptr) return nullptr;
  if (!*slot) *slot = eng::TextureStore::Instance().Load("Textures/UI/AttackTypes/" + std::string(EnumName(type)));
  return *slot;
}

std::shared_ptr<eng::Texture> EnemyPopupUI::HiddenAttackTexture() const {
  if (!_hiddenAttackImage) _hiddenAttackImage = eng::TextureStore::Instance().Load("Textures/UI/AttackTypes/HiddenAttack");
  return _hiddenAttackImage;
}

void EnemyPopupUI::UpdateEnemyAttackUI(EnemySkillsDataIdentifier skill, EEnemyType type, int attackValue) {
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::HiddenAttacks)) {
    _nextAttackIcon->SetTexture(HiddenAttackTexture());
    _nextAttackLabel->SetText("");
    return;
  }
  _nextAttackLabel->SetText(attackValue > 0 ? std::to_string(attackValue) : std::string());
  if (skill != EnemySkillsDataIdentifier::None) {
    _nextAttackIcon->SetTexture(_skills->GetEnemySkillTexture(skill));
  } else {
    _nextAttackIcon->SetTexture(GetEnemyTypeTexture(type));
  }
}

void EnemyPopupUI::RotateEnemyAttackFrame() {
  // A quarter turn on screen; the frame is square, so it rests where it started.
  eng::Tween::Kill(_attackFrame, true);
  eng::Tween::Rotate(_attackFrame, 90.0f, kFrameTurnSeconds).Relative(true);
}

void EnemyPopupUI::SetFrozenIcon(bool active) { _enemyFrozenIcon->SetActive(active); }

void EnemyPopupUI::ShowLoot(TreasureDataIdentifier, int lootAmount) {
  _loot->SetActive(true);
  _coinsLootLabel->SetText(std::to_string(lootAmount));
}

// ---- messages and hits ----

void EnemyPopupUI::ShowMessage(eng::Node* message) {
  eng::Tween::Kill(message);
  message->Rect().localScale = {1.0f, 0.0f};
  eng::Tween::Scale(message, eng::Vec2{1.0f, 1.0f}, kMessageGrowSeconds).OnComplete([message] {
    eng::Tween::Scale(message, eng::Vec2{1.0f, 0.0f}, kMessageFlattenSeconds).Delay(kMessageStaySeconds);
  });
}

void EnemyPopupUI::ShowAmbushedMessage() { ShowMessage(_ambushedMessage); }
void EnemyPopupUI::ShowCriticalHitMessage() { ShowMessage(_criticalHitMessage); }

void EnemyPopupUI::Bump(eng::Label* label, const std::string& text) {
  const bool player = label == _lifeLossBumpLabel;
  eng::Label* shadow = player ? _lifeLossBumpShadow : _enemyLifeLossBumpShadow;
  eng::Node* backing = player ? nullptr : _enemyLifeLossBumpBacking;
  for (eng::Node* n : {backing, static_cast<eng::Node*>(shadow), static_cast<eng::Node*>(label)}) {
    if (n == nullptr) continue;
    if (auto* l = dynamic_cast<eng::Label*>(n)) l->SetText(text);
    eng::Tween::Kill(n);
    // It springs up from over half size, so the number reads from the first
    // frames of the blow, not only at its end.
    n->Rect().localScale = {kBumpStartScale, kBumpStartScale};
    eng::Tween::Scale(n, 1.0f, kBumpSeconds).Ease(eng::Ease::OutCubic).OnComplete([n] {
      eng::Tween::Scale(n, 0.0f, kBumpSeconds);
    });
  }
}

void EnemyPopupUI::PlayEffect(eng::ParticleSystem* effect) {
  if (effect != nullptr) effect->Play();
}

void EnemyPopupUI::ShakeContent() {
  eng::Tween::Kill(_content, true);
  _content->Rect().localScale = {1.0f, 1.0f};
  eng::Tween::ShakeScale(_content, kShakeSeconds, kShakeStrength, kShakeVibrato).OnComplete([content = _content] {
    content->Rect().localScale = {1.0f, 1.0f};
  });
}

void EnemyPopupUI::OnEnemyHitPlayer(int damageInflicted) {
  if (!_enemyAttackSFX.empty()) {
    const int pick = eng::Random::Shared().Range(0, static_cast<int>(_enemyAttackSFX.size()) - 1);
    PlayEffect(_enemyAttackSFX[static_cast<std::size_t>(pick)]);
  }
  // The enemy's blow is heard through its own rotation of three clips.
  PlayEnemyAttackSound();
  if (damageInflicted <= 0) {
    Bump(_lifeLossBumpLabel, "Miss");
    return;
  }
  ShakeContent();
  Bump(_lifeLossBumpLabel, "-" + std::to_string(damageInflicted));
}

void EnemyPopupUI::OnPlayerHitEnemy(int damageInflicted) {
  eng::Tween::Kill(_swordIcon);
  eng::Tween::Move(_swordIcon, kSwordThrust, kSwordStepSeconds).OnComplete([this] {
    eng::Tween::Kill(_avatarContainer, true);
    _avatarContainer->Rect().localScale = {1.0f, 1.0f};
    eng::Tween::ShakeScale(_avatarContainer, kShakeSeconds, kShakeStrength, kShakeVibrato)
        .OnComplete([container = _avatarContainer] { container->Rect().localScale = {1.0f, 1.0f}; });
    eng::Tween::Move(_swordIcon, kSwordRest, kSwordStepSeconds);
  });
  Bump(_enemyLifeLossBumpLabel, "-" + std::to_string(damageInflicted));
  if (!_playerAttackSFX.empty()) {
    const int pick = eng::Random::Shared().Range(0, static_cast<int>(_playerAttackSFX.size()) - 1);
    PlayEffect(_playerAttackSFX[static_cast<std::size_t>(pick)]);
  }
  eng::Tween::Kill(_avatar);
  _avatar->SetColor(eng::Color::Red());
  eng::Tween::ColorTo(_avatar, eng::Color::Red(), eng::Color::White(), kFlashSeconds,
                      [avatar = _avatar](eng::Color c) { avatar->SetColor(c); });
}

// ---- sounds ----

void EnemyPopupUI::PlayRotatingSound(const char* preferenceKey, int firstClip) {
  eng::Prefs& prefs = eng::Prefs::Instance();
  const int v = prefs.GetInt(preferenceKey, 0);
  switch (v) {
    case 0:
    case 1:
      AudioEngine::Play(static_cast<AudioEngine::Clips>(firstClip + v));
      prefs.SetInt(preferenceKey, eng::Random::Shared().Range(0, 2));
      break;
    case 2:
      AudioEngine::Play(static_cast<AudioEngine::Clips>(firstClip + 2));
      prefs.SetInt(preferenceKey, 0);
      break;
    default:
      // A value the game never writes: silent once, then back into the
      // rotation (counting on from a value above 2 would silence it forever).
      prefs.SetInt(preferenceKey, v < 0 ? v + 1 : 0);
      break;
  }
}

void EnemyPopupUI::PlayAttackSound() {
  PlayRotatingSound(_soundTurn, static_cast<int>(AudioEngine::Clips::PlayerAttack1));
}

void EnemyPopupUI::PlayEnemyAttackSound() {
  PlayRotatingSound(_esoundTurn, static_cast<int>(AudioEngine::Clips::EnemyAttack1));
}

bool EnemyPopupUI::EnemyCryFor(std::string_view enemyName, int& clip) {
  for (const Cry& cry : kCries) {
    if (cry.enemy == enemyName) {
      clip = static_cast<int>(cry.clip);
      return true;
    }
  }
  return false;
}

void EnemyPopupUI::PlayEnemySound(std::string_view enemyName) {
  int clip = 0;
  if (EnemyCryFor(enemyName, clip)) AudioEngine::Play(static_cast<AudioEngine::Clips>(clip));
}

// ---- effects ----

void EnemyPopupUI::PlayEnemySkillParticle(EnemySkillsDataIdentifier skill) {
  const GameColors::Palette palette = Palette();
  auto withMarker = [this](ParticleFXItem* effect, eng::Color color) {
    effect->Play();
    _enemySkillMarkerSFX->ChangeColor(color);
    _enemySkillMarkerSFX->Play();
  };
  switch (skill) {
    case EnemySkillsDataIdentifier::Leech:
      _bleedSkillSFX->Play();
      break;
    case EnemySkillsDataIdentifier::Poison:
      withMarker(_poisonSkillSFX, palette.poisonSkillColor);
      break;
    case EnemySkillsDataIdentifier::Bleed:
      withMarker(_bleedSkillSFX, palette.bleedingSkillColor);
      break;
    case EnemySkillsDataIdentifier::Disease:
      withMarker(_diseaseSkillSFX, palette.diseaseSkillColor);
      break;
    case EnemySkillsDataIdentifier::Disintegrate:
      _disintegrateSkillSFX->Play();
      break;
    case EnemySkillsDataIdentifier::Slam:
    case EnemySkillsDataIdentifier::Trapper:
    case EnemySkillsDataIdentifier::None:
      break;
  }
}

void EnemyPopupUI::PlayTonicSFX() {
  PlayEffect(_tonicParticle);
  _enemySkillMarkerSFX->StopPlaying();
}

void EnemyPopupUI::PlayScrollFireParticle() { PlayEffect(_fireParticle); }
void EnemyPopupUI::PlayScrollIceParticle() { PlayEffect(_iceParticle); }
void EnemyPopupUI::PlayScrollVampirismParticle() { PlayEffect(_vampirismParticle); }
void EnemyPopupUI::PlayPotionSFX() { PlayEffect(_potionHealingParticle); }
void EnemyPopupUI::PlayScrollHealingEffect() { PlayEffect(_scrollHealingParticle); }
void EnemyPopupUI::PlayScrollStrenghtAttackParticle() { PlayEffect(_scrollStrenghtAttack); }
void EnemyPopupUI::PlayScrollStrenghtDefenseParticle() { PlayEffect(_scrollStrenghtDefense); }

// ---- panels ----

void EnemyPopupUI::OnDebuffInfoButtonPressed() {
  eng::Log::Info("Debuff info button pressed.");
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  // The enemy's own skill; an enemy without one can still carry the spider
  // queen's poison, which is then what the player asks about.
  const EnemySkillsDataRecord* record = _skills->SkillData();
  if (record == nullptr && _skills->ActiveSkill() != EnemySkillsDataIdentifier::None) {
    record = GetRecord(_skills->ActiveSkill());
  }
  Message message;
  if (record != nullptr) {
    message.Title = record->NameEn();
    message.Body = record->Description();
  }
  _debuffInfoPopup = popups->OpenPopup(PopupsTypes::MessagePopup, message);
}

void EnemyPopupUI::OnEnemyInfoButtonPressed() {
  _enemyInfoPanel->Show();
  _enemyInfoPanel->Setup(_enemyPopup);
}

void EnemyPopupUI::UpdatePlayerHealthWithAnimation() {
  PlayEnemyAttackSound();
  ShowPlayerLifeChange();
}

void EnemyPopupUI::ShowPlayerLifeChange() {
  _lifeValueLabel->SetText(PlayerLifeText());
  eng::Tween::Kill(_lifeContainer, true);
  _lifeContainer->Rect().localScale = {1.0f, 1.0f};
  eng::Tween::ShakeScale(_lifeContainer, kLifeShakeSeconds, 0.25f).OnComplete([container = _lifeContainer] {
    container->Rect().localScale = {1.0f, 1.0f};
  });
}
