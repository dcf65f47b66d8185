/*
 * Lays out the player's half of the fight panel and updates it during the fight. Build creates the
 * widgets and the EnemySkills node, and BuildMarks hangs the wound and trapper marks inside that
 * node. Setup picks the textures for a fight, Refresh keeps the numbers current, and the other
 * methods play effects or switch marks. The shield and both marks have no flags of their own:
 * their nodes' active state is the record, and the query methods read it back. Build must come
 * first, since the widget pointers are used unchecked.
 */
#include "combat/PlayerStatsView.h"

#include "combat/CombatFeedbackView.h"
#include "combat/CombatWidgets.h"
#include "combat/EnemySkills.h"
#include "dungeon/DungeonLinks.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"

using namespace combat_widgets;

namespace {
constexpr float kMarkIconSize = 120.0f;
}  // namespace

void PlayerStatsView::Build(eng::Node& panel) {
  auto* divider = Put<eng::Image>(panel, "Divider", {500.0f, 796.0f}, {820.0f, 4.0f});
  divider->SetColor(kGold.WithAlpha(0.6f));
  divider->SetRaycastTarget(false);

  _playerTurnMarker = Banner(panel, "PlayerTurnMarker", "Your Turn", {500.0f, 842.0f}, {360.0f, 70.0f}, 42.0f, kGold);
  _playerTurnMarker->Rect().localScale = {0.0f, 0.0f};

  // The weapon: the sword and the value it hits with.
  auto* weapon = Put<eng::Node>(panel, "Weapon", {200.0f, 1000.0f}, {180.0f, 180.0f});
  _swordIcon = Picture(*weapon, "SwordIcon", "Textures/UI/SwordIcon", {90.0f, 90.0f}, {150.0f, 150.0f});
  // The anchor is moved to the middle of the weapon node, so the rest and thrust positions are
  // offsets from its centre. The position is set again afterwards because the one given to Picture
  // was meant for the earlier anchor.
  _swordIcon->Rect().anchorMin = _swordIcon->Rect().anchorMax = {0.5f, 0.5f};
  _swordIcon->Rect().anchoredPosition = kSwordRest;
  _attackValueLabel = Text(panel, "AttackValueLabel", {200.0f, 1098.0f}, {200.0f, 64.0f}, 58.0f, kParchment, kTitleFont);

  // The heart, the life text and the shield share this parent so that the wobble in
  // ShowPlayerLifeChange moves them as one.
  _lifeContainer = Put<eng::Node>(panel, "LifeContainer", {500.0f, 990.0f}, {230.0f, 230.0f});
  Picture(*_lifeContainer, "Heart", "Textures/UI/Heart", {115.0f, 115.0f}, {230.0f, 230.0f});
  _lifeValueLabel = Text(*_lifeContainer, "LifeValueLabel", {115.0f, 108.0f}, {180.0f, 110.0f}, 76.0f,
                         eng::Color::White(), kTitleFont);
  // Centred at 195, 185 and 130 wide, the shield reaches 260 and 250 in a node of 230, so it
  // overlaps the heart's corner and sticks out past it.
  _shieldOnHearth = Picture(*_lifeContainer, "ShieldOnHearth", "Textures/UI/ShieldIcon", {195.0f, 185.0f},
                            {130.0f, 130.0f});
  _shieldOnHearth->SetActive(false);

  // Made before the red number so that it lies beneath it.
  _lifeLossBumpShadow = Text(panel, "LifeLossBumpShadow", eng::Vec2{680.0f, 890.0f} + kShadowOffset, {260.0f, 170.0f},
                             120.0f, kShadow, kTitleFont);
  _lifeLossBumpShadow->Rect().localScale = {0.0f, 0.0f};
  _lifeLossBumpLabel = Text(panel, "LifeLossBumpLabel", {680.0f, 890.0f}, {260.0f, 170.0f}, 120.0f, kRed, kTitleFont);
  _lifeLossBumpLabel->Rect().localScale = {0.0f, 0.0f};

  _playerDefenseIcon = Picture(panel, "PlayerDefenseIcon", "Textures/UI/ShieldIcon", {800.0f, 990.0f},
                               {130.0f, 130.0f});
  _defenseValueLabel = Text(panel, "DefenseValueLabel", {800.0f, 1098.0f}, {200.0f, 64.0f}, 58.0f, kParchment,
                            kTitleFont);

  // BuildMarks dereferences this pointer, so the node has to exist before that call.
  _skills = Put<EnemySkills>(panel, "EnemySkills", {370.0f, 1162.0f}, {104.0f, 104.0f});
  BuildMarks();
  // Added after BuildMarks, both because its parent is made there and so that it lies over the
  // plate, icon and badge. As a child of the mark's container it disappears together with the
  // mark.
  _debuffInfoButton = _playerDebuffIconContainer->AddChild<eng::Button>("DebuffInfoButton");
  _debuffInfoButton->Rect().Stretch();
  // Fully transparent: the player sees the mark beneath, while the button covers its whole area.
  _debuffInfoButton->SetColor(eng::Color::Clear());

  // Over the enemy's quote, above the divider: the player's life, weapon and
  // defence stay in sight while the blow lands.
  _criticalHitMessage =
      Banner(panel, "CriticalHitMessage", "Critical Hit!", {500.0f, 728.0f}, {900.0f, 130.0f}, 84.0f, kRed);
  _criticalHitMessage->Rect().localScale = {1.0f, 0.0f};
}

// The wound's mark with its stack badge and the trapper's mark, inside the
// skills' node so they sit where the skills are placed.
void PlayerStatsView::BuildMarks() {
  eng::Node& skills = *_skills;
  _playerDebuffIconContainer = skills.AddChild<eng::Node>("PlayerDebuffIconContainer");
  _playerDebuffIconContainer->Rect().Stretch();
  auto* plate = _playerDebuffIconContainer->AddChild<eng::Image>("DebuffPlate");
  plate->Rect().Stretch();
  // With stretched anchors this size is added to the parent's, so the plate is 104 + 16 = 120
  // units across and shows as a rim around the icon.
  plate->Rect().sizeDelta = {16.0f, 16.0f};
  plate->SetTexture("Textures/UI/TileFrame");
  plate->SetRaycastTarget(false);
  _playerDebuffIcon = _playerDebuffIconContainer->AddChild<eng::Image>("PlayerDebuffIcon");
  _playerDebuffIcon->Rect().Stretch();
  _playerDebuffIcon->SetPreserveAspect(true);
  _playerDebuffIcon->SetRaycastTarget(false);
  auto* badge = _playerDebuffIconContainer->AddChild<eng::Image>("StackBadge");
  badge->Rect().anchorMin = badge->Rect().anchorMax = {1.0f, 1.0f};
  badge->Rect().pivot = {0.5f, 0.5f};
  // Pulled 8 units inward from the corner. The badge is 64 wide and centred on that point, so it
  // still reaches 24 units past the container's edge.
  badge->Rect().anchoredPosition = {-8.0f, -8.0f};
  badge->Rect().sizeDelta = {64.0f, 64.0f};
  badge->SetColor(eng::Color{0.08f, 0.03f, 0.06f, 0.92f});
  badge->SetRaycastTarget(false);
  _debuffStackCountLabel = badge->AddChild<eng::Label>("DebuffStackCountLabel");
  _debuffStackCountLabel->Rect().Stretch();
  _debuffStackCountLabel->SetFontPath("fonts/Title.ttf");
  _debuffStackCountLabel->SetFontSize(44.0f);
  _debuffStackCountLabel->SetColor(eng::Color::FromHex("#ffe7b0"));
  _debuffStackCountLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  _playerDebuffIconContainer->SetActive(false);

  _trapperIcon = skills.AddChild<eng::Image>("TrapperIcon");
  _trapperIcon->Rect().anchorMin = _trapperIcon->Rect().anchorMax = {0.5f, 0.5f};
  // 120 * 1.35 puts the mark 162 units to the side of the centre, clear of the wound's mark, so
  // both can be shown at once.
  _trapperIcon->Rect().anchoredPosition = {kMarkIconSize * 1.35f, 0.0f};
  _trapperIcon->Rect().sizeDelta = {kMarkIconSize, kMarkIconSize};
  _trapperIcon->SetPreserveAspect(true);
  _trapperIcon->SetRaycastTarget(false);
  _trapperIcon->SetActive(false);
}

// Without skills the trapper's texture is left as it was. The sword picture follows the player's
// attack value, and if no texture is found for it, the default sword from Build stays.
void PlayerStatsView::Setup(const EnemySkills* skills) {
  if (skills != nullptr) _trapperIcon->SetTexture(skills->GetEnemySkillTexture(EnemySkillsDataIdentifier::Trapper));
  if (Persistent* persistent = Persistent::Instance()) {
    const int attack = persistent->Data().D_Player.D_PlayerAttack;
    if (auto sword = dungeon_links::GetTexture(Persistent::SwordTextureName(attack), "Swords")) {
      _swordIcon->SetTexture(sword);
    }
  }
  // The shield's active state is what ShieldIsUp() reports, so this also resets that answer.
  _shieldOnHearth->SetActive(false);
}

void PlayerStatsView::Refresh(const std::string& lifeText, int weaponValue, int defenseValue) {
  // Every frame of a fight: only a changed value is written.
  if (_lifeValueLabel->Text() != lifeText) _lifeValueLabel->SetText(lifeText);
  SetNumber(_attackValueLabel, weaponValue);
  SetNumber(_defenseValueLabel, defenseValue);
}

// A marker still growing or shrinking is stopped first; otherwise a quick show and hide would
// leave two tweens pulling its scale in opposite directions.
void PlayerStatsView::SetTurnMarkerShown(bool shown) {
  eng::Tween::Kill(_playerTurnMarker);
  ScaleTo(_playerTurnMarker, shown ? 1.0f : 0.0f, kMarkerSeconds);
}

void PlayerStatsView::EnableShieldOnHearth() { _shieldOnHearth->SetActive(true); }
void PlayerStatsView::RemoveShield() { _shieldOnHearth->SetActive(false); }
bool PlayerStatsView::ShieldIsUp() const { return _shieldOnHearth->ActiveSelf(); }

// Without a value only the icon wobbles and the number stays. The test is for presence, not for
// non-zero, so a defence of 0 is still written as "0".
void PlayerStatsView::UpdatePlayerDefenseWithAnimation(std::optional<int> defenseValue) {
  if (defenseValue) _defenseValueLabel->SetText(std::to_string(*defenseValue));
  CombatFeedbackView::Wobble(_playerDefenseIcon);
}

// Writes the text at once, so the number and the wobble start together without waiting for the
// next Refresh.
void PlayerStatsView::ShowPlayerLifeChange(const std::string& lifeText) {
  _lifeValueLabel->SetText(lifeText);
  CombatFeedbackView::Wobble(_lifeContainer);
}

// The callback runs when the sword reaches the top, before it starts back, so the blow can land at
// that moment. It is called without a check, and an empty std::function would throw, so callers
// must pass a real one.
void PlayerStatsView::ThrustSword(std::function<void()> atTheTop) {
  eng::Tween::Kill(_swordIcon);
  // The lambda captures this, so the view has to be alive when the upward step completes.
  eng::Tween::Move(_swordIcon, kSwordThrust, kSwordStepSeconds).OnComplete([this, atTheTop = std::move(atTheTop)] {
    atTheTop();
    eng::Tween::Move(_swordIcon, kSwordRest, kSwordStepSeconds);
  });
}

void PlayerStatsView::BumpLifeLoss(const std::string& text) {
  // The null is the backing disc: the player's number has a shadow but no disc, unlike the
  // enemy's.
  CombatFeedbackView::Bump(_lifeLossBumpLabel, _lifeLossBumpShadow, nullptr, text);
}

// Rewrites the count and icon on every call, so it serves both a new wound and a further stack.
// Without skills the icon's texture is cleared, but the count is still shown.
void PlayerStatsView::ShowDebuff(const EnemySkills* skills, EnemySkillsDataIdentifier skill, int stack) {
  _playerDebuffIconContainer->SetActive(true);
  _debuffStackCountLabel->SetText(std::to_string(stack));
  _playerDebuffIcon->SetTexture(skills != nullptr ? skills->GetEnemySkillTexture(skill) : nullptr);
}

// Only hides the container. The old count and icon stay in place until the next ShowDebuff
// overwrites them.
void PlayerStatsView::HideDebuff() { _playerDebuffIconContainer->SetActive(false); }
bool PlayerStatsView::IsDebuffShown() const { return _playerDebuffIconContainer->ActiveSelf(); }
// Independent of the wound's mark: HideDebuff leaves this one alone, which is why
// RemoveSkillEffect in EnemySkills makes both calls.
void PlayerStatsView::SetTrappedMark(bool shown) { _trapperIcon->SetActive(shown); }
bool PlayerStatsView::IsTrappedMarkShown() const { return _trapperIcon->ActiveSelf(); }
