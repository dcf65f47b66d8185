/*
 * Lays out the enemy's half of the fight panel and keeps raw pointers to the widgets that change
 * later. Build has to run first, because the other methods write through those pointers, nearly
 * all without a null check. Setup then fills in what stays fixed for one enemy, Refresh rewrites
 * life and defence, and UpdateEnemyAttackUI chooses the icon and number of the coming attack. The
 * remaining calls are short effects that switch a widget on or off, or start a tween on it. Attack
 * textures are loaded on first request and kept in the view.
 */
#include "combat/EnemyPortraitView.h"

#include <string>

#include "combat/CombatFeedbackView.h"
#include "combat/CombatWidgets.h"
#include "combat/EnemySkills.h"
#include "data/DepthEventDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "state/DepthEventsManager.h"
#include "dungeon/EnemyTile.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureStore.h"

using namespace combat_widgets;

void EnemyPortraitView::Build(eng::Node& panel) {
  _nameLabel = Text(panel, "NameLabel", {500.0f, 82.0f}, {740.0f, 90.0f}, 62.0f, kGold, kTitleFont);
  _typeLabel = Text(panel, "TypeLabel", {500.0f, 148.0f}, {600.0f, 48.0f}, 38.0f, kDimParchment);

  // Everything that has to move with the portrait hangs under this node, since ShakeAvatar shakes
  // the container and not the picture alone. Child positions are local to it: the avatar, 380 wide
  // and centred at 190, fills it exactly.
  _avatarContainer = Put<eng::Node>(panel, "AvatarContainer", {500.0f, kAvatarY}, {380.0f, 380.0f});
  _avatar = Picture(*_avatarContainer, "Avatar", nullptr, {190.0f, 190.0f}, {380.0f, 380.0f});
  // The texture is stretched to the full square whatever its own proportions, so the marks placed
  // over it always have portrait behind them.
  _avatar->SetPreserveAspect(false);

  // The coins this enemy carries, on a plate over the portrait's top-left corner.
  auto* loot = Put<eng::Image>(*_avatarContainer, "Loot", {80.0f, 36.0f}, {156.0f, 64.0f});
  loot->SetColor(kPlate);
  loot->SetRaycastTarget(false);
  _loot = loot;
  Picture(*_loot, "CoinIcon", "Textures/UI/CoinIcon", {34.0f, 32.0f}, {58.0f, 58.0f});
  _coinsLootLabel = Text(*_loot, "CoinsLootLabel", {104.0f, 32.0f}, {96.0f, 58.0f}, 44.0f, kGold, kTitleFont);
  _loot->SetActive(false);

  // Centred at 340 and 110 wide, the icon spans 285 to 395, so it hangs 15 units over the
  // container's right edge.
  _enemyFrozenIcon = Picture(*_avatarContainer, "EnemyFrozenIcon", "Textures/UI/Frozen", {340.0f, 40.0f},
                             {110.0f, 110.0f});
  _enemyFrozenIcon->SetActive(false);

  // The shade and the skull share this parent, so one scale hides or grows both. It rests at scale
  // zero instead of being inactive, so PlayDeathMark only has to animate the scale.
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
  // Created before the red label so that it is drawn beneath it; swapping the two would put the
  // shadow over the number.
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
  // The frame and the icon share a centre but are siblings, so RotateEnemyAttackFrame can turn the
  // frame while the icon stays upright.
  _attackFrame = Picture(panel, "AttackFrame", "Textures/UI/TileFrame", {140.0f, 510.0f}, {168.0f, 168.0f});
  _nextAttackIcon = Picture(panel, "NextAttackIcon", nullptr, {140.0f, 510.0f}, {112.0f, 112.0f});
  _nextAttackLabel = Text(panel, "NextAttackLabel", {140.0f, 624.0f}, {200.0f, 60.0f}, 54.0f, kRed, kTitleFont);

  // Right column: the enemy's defence, then the information button.
  Picture(panel, "EnemyDefenseIcon", "Textures/UI/ShieldIcon", {860.0f, 262.0f}, {104.0f, 104.0f});
  _defenseLabel = Text(panel, "DefenseLabel", {860.0f, 344.0f}, {200.0f, 64.0f}, 58.0f, kParchment, kTitleFont);
  // No click handler is attached here; the button is handed out through EnemyInfoButton().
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
  // Full width but no height, so the banner is invisible at rest and can open vertically by
  // scaling y alone.
  _ambushedMessage->Rect().localScale = {1.0f, 0.0f};
}

// Accepts a null tile: the portrait, name and quote are then cleared and the type falls back to
// Animal. A tile without a data record still supplies its texture and type. Life, defence and the
// next attack are not touched here.
void EnemyPortraitView::Setup(const EnemyTile* enemyTile) {
  const EnemyDataRecord* data = enemyTile != nullptr ? enemyTile->EnemyData() : nullptr;
  const EEnemyType type = enemyTile != nullptr ? enemyTile->Type() : EEnemyType::Animal;
  _avatar->SetTexture(enemyTile != nullptr ? enemyTile->TileTexture() : nullptr);
  _nameLabel->SetText(data != nullptr ? data->NameEn() : std::string());
  _typeLabel->SetText(std::string(EnumName(type)));
  // The quotation marks are added only when there is a record; otherwise the label would show an
  // empty pair of them.
  _enemyQuoteLabel->SetText(data != nullptr ? "\"" + data->QuoteEn() + "\"" : std::string());
  _enemyQuoteByLabel->SetText(data != nullptr ? "-" + data->QuoteByEn() + "-" : std::string());
}

void EnemyPortraitView::Refresh(const EnemyTile& enemyTile) {
  SetNumber(_defenseLabel, enemyTile.EnemyDefense());
  SetNumber(_lifeLabel, enemyTile.EnemyLife());
}

// The switch picks the cache slot for the type, and the slot is filled on the first call. The
// slots are mutable, which lets this const getter store into them. A value outside the four cases
// leaves the slot pointer null and returns nullptr.
std::shared_ptr<eng::Texture> EnemyPortraitView::GetEnemyTypeTexture(EEnemyType type) const {
  std::shared_ptr<eng::Texture>* slot = nullptr;
  switch (type) {
    case EEnemyType::Animal: slot = &_animalAttackImage; break;
    case EEnemyType::Undead: slot = &_undeadAttackImage; break;
    case EEnemyType::Magical: slot = &_magicalAttackImage; break;
    case EEnemyType::Humanoid: slot = &_humanoidAttackImage; break;
  }
  if (slot == nullptr) return nullptr;
  // If the load gives back null, the slot stays empty and the next call tries again.
  if (!*slot) *slot = eng::TextureStore::Instance().Load("Textures/UI/AttackTypes/" + std::string(EnumName(type)));
  return *slot;
}

std::shared_ptr<eng::Texture> EnemyPortraitView::HiddenAttackTexture() const {
  if (!_hiddenAttackImage) _hiddenAttackImage = eng::TextureStore::Instance().Load("Textures/UI/AttackTypes/HiddenAttack");
  return _hiddenAttackImage;
}

void EnemyPortraitView::UpdateEnemyAttackUI(const EnemySkills* skills, EnemySkillsDataIdentifier skill,
                                            EEnemyType type, int attackValue) {
  // This check comes before everything else, because either the number or the icon would give the
  // hidden attack away.
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::HiddenAttacks)) {
    _nextAttackIcon->SetTexture(HiddenAttackTexture());
    _nextAttackLabel->SetText("");
    return;
  }
  // Zero or less shows no number. For example, value 7 with no skill on an Undead enemy shows "7"
  // and the Undead icon, while value 0 with Poison shows the Poison icon alone.
  _nextAttackLabel->SetText(attackValue > 0 ? std::to_string(attackValue) : std::string());
  if (skill != EnemySkillsDataIdentifier::None) {
    _nextAttackIcon->SetTexture(skills != nullptr ? skills->GetEnemySkillTexture(skill) : nullptr);
  } else {
    _nextAttackIcon->SetTexture(GetEnemyTypeTexture(type));
  }
}

void EnemyPortraitView::RotateEnemyAttackFrame() {
  // A quarter turn on screen; the frame is square, so it rests where it started.
  eng::Tween::Kill(_attackFrame, true);
  // The 90 degrees are added to the angle the frame has now. As an absolute target, the second
  // call would find the frame already there and show no turn.
  eng::Tween::Rotate(_attackFrame, 90.0f, kFrameTurnSeconds).Relative(true);
}

void EnemyPortraitView::SetFrozenIcon(bool active) { _enemyFrozenIcon->SetActive(active); }

void EnemyPortraitView::ShowLoot(int lootAmount) {
  _loot->SetActive(true);
  _coinsLootLabel->SetText(std::to_string(lootAmount));
}

void EnemyPortraitView::ShakeAvatar() { CombatFeedbackView::Shake(_avatarContainer); }

void EnemyPortraitView::FlashAvatar() {
  eng::Tween::Kill(_avatar);
  _avatar->SetColor(eng::Color::Red());
  // The lambda copies the avatar pointer and does not capture this. White is the resting tint,
  // which leaves the texture in its own colours.
  eng::Tween::ColorTo(_avatar, eng::Color::Red(), eng::Color::White(), kFlashSeconds,
                      [avatar = _avatar](eng::Color c) { avatar->SetColor(c); });
}

void EnemyPortraitView::BumpLifeLoss(const std::string& text) {
  CombatFeedbackView::Bump(_enemyLifeLossBumpLabel, _enemyLifeLossBumpShadow, _enemyLifeLossBumpBacking, text);
}

void EnemyPortraitView::HideDeathMark() { _skullContainer->Rect().localScale = {0.0f, 0.0f}; }

// On false, done is never called, so the caller has to carry on by itself. Otherwise the mark
// restarts from zero, even if it was already showing, and done runs once it has grown to full
// size.
bool EnemyPortraitView::PlayDeathMark(float seconds, std::function<void()> done) {
  if (_skullContainer == nullptr) return false;
  _skullContainer->Rect().localScale = {0.0f, 0.0f};
  eng::Tween::Scale(_skullContainer, 1.0f, seconds).OnComplete(std::move(done));
  return true;
}
