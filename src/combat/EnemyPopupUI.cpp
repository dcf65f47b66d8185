/*
 * Shows a fight and plays its effects and sounds, passing most CombatView calls to one of four
 * regions and itself handling what spans several of them. A new fight gets its screen through
 * MakeInto and AttachTo; Setup then binds the enemy's tile, and from there Update polls the
 * numbers while the fight reports events. FightClosed cuts the pointers to tile and fight and
 * hands the screen over to be kept, so a screen can outlive many fights. For that reason the
 * button callbacks look up `_enemyPopup` at each click, and Setup subscribes to the HUD anew.
 */
#include "combat/EnemyPopupUI.h"

#include <array>
#include <optional>
#include <utility>

#include "audio/AudioEngine.h"
#include "combat/EnemyInfoPanel.h"
#include "combat/EnemyPopup.h"
#include "combat/EnemySkills.h"
#include "data/DepthEventDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "data/ModelManager.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/EnemyTile.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

using namespace combat_widgets;

namespace {
// One row of the cry table. The name is a view, so it must point at text that lives as long as the
// table, as the literals below do.
struct Cry {
  std::string_view enemy;
  AudioEngine::Clips clip;
};
using C = AudioEngine::Clips;
// Names must match the text EnumName gives for the enemy's identifier. Keep the size equal to the
// number of rows: a larger size would compile and add rows with an empty name, and those would
// match the empty name Setup passes when there is no enemy data.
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

// The snapshot is taken after Build because it records the state that Renew later goes back to;
// widgets added after Take would not be in it.
EnemyPopupUI::EnemyPopupUI() : eng::Node("EnemyPopupUI"), _palette(Palette()) {
  Rect().Stretch();
  Build();
  _built.Take(*this);
}

EnemyPopupUI::~EnemyPopupUI() = default;

// The lambda runs for each new fight, not once at registration, so the palette check in MakeInto
// sees the colours of the moment.
void EnemyPopupUI::RegisterTemplate() {
  EnemyPopup::RegisterTemplate([](EnemyPopup& fight) { MakeInto(fight)->AttachTo(fight); });
}

// A fight's screen is some hundred and thirty widgets; building and freeing them for every
// fight was most of what opening and closing a fight cost.
EnemyPopupUI* EnemyPopupUI::MakeInto(EnemyPopup& fight) {
  // The screen may come from another floor: its skill colours must be this scene's.
  const GameColors::Palette palette = Palette();
  // Accepts a kept screen only if it is of this class and all three skill colours equal the
  // current ones. One differing colour is enough to refuse it.
  auto fits = [&palette](eng::Node& screen) {
    auto* ui = dynamic_cast<EnemyPopupUI*>(&screen);
    return ui != nullptr && ui->_palette.poisonSkillColor == palette.poisonSkillColor &&
           ui->_palette.bleedingSkillColor == palette.bleedingSkillColor &&
           ui->_palette.diseaseSkillColor == palette.diseaseSkillColor;
  };
  return PopupsManager::ReuseOrBuild<EnemyPopupUI>(PopupsTypes::EnemyPopup, fight, fits);
}

void EnemyPopupUI::FightClosed() {
  PopupsManager* popups = PopupsManager::Instance();
  // Without a manager or a parent, or when the snapshot says the screen cannot be reused, nothing
  // is cut and the screen stays where it is.
  if (popups == nullptr || Parent() == nullptr || !_built.Reusable()) return;
  // Nothing of the old fight may reach the kept screen, nor the screen the old fight. The
  // buttons' wiring stays: it reaches a fight only through `_enemyPopup`.
  _hudConnections.clear();
  _built.Quiet();
  // With no tile, Update returns at once, and with no fight the wired action buttons do nothing,
  // so a kept screen stays idle until it is attached and set up again.
  _enemyTile = nullptr;
  _enemyPopup = nullptr;
  _debuffInfoPopup = nullptr;
  Skills()->Forget();
  _enemyInfoPanel->Forget();
  popups->KeepScreen(PopupsTypes::EnemyPopup, *this);
}

// The button subscriptions are not cleared here; AttachTo finds them and skips the wiring.
void EnemyPopupUI::Renew() { _built.Restore(); }

// The callbacks capture `this`, so the subscriptions are dropped when the node is destroyed.
void EnemyPopupUI::OnDestroy() {
  _buttonConnections.clear();
  _hudConnections.clear();
}

// ---- layout ----

void EnemyPopupUI::Build() {
  auto* backdrop = AddChild<eng::Image>("Backdrop");
  backdrop->Rect().Stretch();
  backdrop->Rect().sizeDelta = {400.0f, 400.0f};  // still covers the screen while the dialog grows
  backdrop->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.7f});

  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  panel->SetRaycastTarget(true);
  // This is the part that shakes when an enemy hit lands. The backdrop is its sibling, not its
  // child, so it stays still.
  _content = panel;

  // The order sets what is drawn over what.
  _portrait.Build(*panel);
  _player.Build(*panel);
  _buttons.Build(*panel);
  _feedback.Build(*panel);

  _closeButton = popup_style::CloseButton(*panel);

  // Added to the screen itself after the panel, so it is drawn over the whole dialog. It stays
  // hidden until the enemy info button is pressed.
  _enemyInfoPanel = AddChild<EnemyInfoPanel>();
  _enemyInfoPanel->Hide();
}

void EnemyPopupUI::AttachTo(EnemyPopup& fight) {
  // Every fight needs this and the parts below, also on a kept screen, because a new fight starts
  // with null pointers. Only the wiring further down is done once.
  _enemyPopup = &fight;
  EnemyPopup::ScreenParts parts;
  parts.ui = this;
  parts.view = this;
  parts.skills = Skills();
  parts.skullContainer = SkullContainer();
  parts.scrollsButton = ScrollsButton();
  parts.attackButton = AttackButton();
  parts.defenseButton = DefenseButton();
  parts.potionsButton = PotionsButton();
  parts.tonicsButton = TonicsButton();
  parts.debuffInfoButton = DebuffInfoButton();
  parts.enemyInfoButton = EnemyInfoButton();
  parts.passTurnButton = PassTurnButton();
  // The close button is only handed over; it is not among the buttons wired below.
  parts.closeButton = CloseButton();
  fight.AttachScreen(parts);

  // A kept screen is wired once: each fight it serves is reached through `_enemyPopup`.
  if (!_buttonConnections.empty()) return;
  // Skips a missing button. The subscription is stored because the wiring must last as long as the
  // screen, not just one fight.
  auto wire = [this](eng::Button* button, std::function<void()> action) {
    if (button != nullptr) _buttonConnections.push_back(eng::Subscription::To(button->OnClick, std::move(action)));
  };
  // Turns an operation of the fight into a click action. The fight is read when the click comes,
  // not when the button is wired: a button wired during the first fight reaches the second one
  // without new wiring.
  auto toFight = [this](void (EnemyPopup::*operation)()) {
    return [this, operation] {
      if (_enemyPopup != nullptr) (_enemyPopup->*operation)();
    };
  };
  wire(ScrollsButton(), toFight(&EnemyPopup::OnScrollsButtonPressed));
  wire(PotionsButton(), toFight(&EnemyPopup::OnPotionButtonPressed));
  wire(TonicsButton(), toFight(&EnemyPopup::OnTonicsButtonPressed));
  wire(AttackButton(), toFight(&EnemyPopup::OnAttackButtonPressed));
  wire(DefenseButton(), toFight(&EnemyPopup::OnDefenseButtonPressed));
  wire(PassTurnButton(), toFight(&EnemyPopup::OnPassTurnButtonPressed));
  // These two are handled by the screen itself, so they do not go through the fight.
  wire(DebuffInfoButton(), [this] { OnDebuffInfoButtonPressed(); });
  wire(EnemyInfoButton(), [this] { OnEnemyInfoButtonPressed(); });
}

// ---- set-up and refresh ----

void EnemyPopupUI::Setup(EnemyTile* enemyTile, EnemyPopup* enemyPopup) {
  _enemyTile = enemyTile;
  _enemyPopup = enemyPopup;
  // A null tile is accepted: there is then no data, hence no cry, and Animal stands in as the type
  // for the attack icon.
  const EnemyDataRecord* data = enemyTile != nullptr ? enemyTile->EnemyData() : nullptr;
  const EEnemyType type = enemyTile != nullptr ? enemyTile->Type() : EEnemyType::Animal;

  _portrait.Setup(enemyTile);
  _enemyInfoPanel->Hide();
  _buttons.SetCooldownText("");
  _portrait.Loot()->SetActive(false);
  // Both markers shrink to 0, so neither side is shown as having the turn until SetTurnMarker is
  // called. The running tween is killed first, or it would keep pulling the scale its own way.
  for (eng::Node* marker : {PlayerTurnMarker(), EnemyTurnMarker()}) {
    eng::Tween::Kill(marker);
    ScaleTo(marker, 0.0f, kMarkerSeconds);
  }
  _player.Setup(Skills());
  // Zero height makes the message invisible while its width stays ready for ShowAmbushedMessage.
  AmbushedMessage()->Rect().localScale = {1.0f, 0.0f};
  PlayEnemySound(data != nullptr ? EnumName(data->Identifier()) : std::string_view());
  // Shows a neutral next attack, no skill and value 0, so nothing from an earlier enemy remains
  // until the fight reports the prepared one.
  UpdateEnemyAttackUI(EnemySkillsDataIdentifier::None, type, 0);

  // Cleared before subscribing: a second Setup would otherwise leave two subscriptions per event
  // and show each critical hit twice.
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

// Both the per-frame refresh and the life-change animation take their text from here, so PainFree
// hides the number in both. The text is also empty when there is no Persistent.
std::string EnemyPopupUI::PlayerLifeText() {
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::PainFree)) return {};
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? std::to_string(persistent->CurrentPlayerLife()) : std::string();
}

void EnemyPopupUI::Update(float) {
  // True before Setup and after FightClosed, when there is no enemy to show.
  if (_enemyTile == nullptr) return;
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  const PlayerData& player = persistent->Data().D_Player;
  _buttons.Refresh(player.D_PlayerPotions, player.D_PlayerTonics);
  // The attack number comes from the fight, not from the player's data, so the disease weakness is
  // already taken off. Without a fight it shows 0.
  _player.Refresh(PlayerLifeText(), _enemyPopup != nullptr ? _enemyPopup->CurrentWeaponValue() : 0,
                  persistent->PlayerBonusedDefense());
  _portrait.Refresh(*_enemyTile);
}

// ---- turns, shield, next attack ----

void EnemyPopupUI::SetTurnMarker(int turn) {
  // Any value other than Player counts as the enemy's turn. For turn 1 the player's marker goes to
  // scale 0 and the enemy's to 1.
  const bool players = turn == static_cast<int>(EnemyPopup::ETurn::Player);
  eng::Tween::Kill(PlayerTurnMarker());
  eng::Tween::Kill(EnemyTurnMarker());
  ScaleTo(PlayerTurnMarker(), players ? 1.0f : 0.0f, kMarkerSeconds);
  ScaleTo(EnemyTurnMarker(), players ? 0.0f : 1.0f, kMarkerSeconds);
}

void EnemyPopupUI::SetDefenseCooldownUI(int amount) { _buttons.SetDefenseCooldownUI(amount); }

void EnemyPopupUI::EnableShieldOnHearth() {
  _player.EnableShieldOnHearth();
  _feedback.PlayShield();
  AudioEngine::Play(AudioEngine::Clips::ShieldPickup);
}

// Gaining and losing the shield use the same effect; the clip tells them apart.
void EnemyPopupUI::RemoveShield() {
  _player.RemoveShield();
  _feedback.PlayShield();
  AudioEngine::Play(AudioEngine::Clips::ShieldBreak);
}

bool EnemyPopupUI::ShieldIsUp() const { return _player.ShieldIsUp(); }

void EnemyPopupUI::UpdatePlayerDefenseWithAnimation() {
  Persistent* persistent = Persistent::Instance();
  // An empty optional says that no defense value is known, which a plain 0 could not, since 0 may
  // be a real defense.
  _player.UpdatePlayerDefenseWithAnimation(persistent != nullptr ? std::optional<int>(persistent->PlayerBonusedDefense())
                                                                 : std::nullopt);
}

std::shared_ptr<eng::Texture> EnemyPopupUI::GetEnemyTypeTexture(EEnemyType type) const {
  return _portrait.GetEnemyTypeTexture(type);
}

std::shared_ptr<eng::Texture> EnemyPopupUI::HiddenAttackTexture() const { return _portrait.HiddenAttackTexture(); }

void EnemyPopupUI::UpdateEnemyAttackUI(EnemySkillsDataIdentifier skill, EEnemyType type, int attackValue) {
  _portrait.UpdateEnemyAttackUI(Skills(), skill, type, attackValue);
}

void EnemyPopupUI::RotateEnemyAttackFrame() { _portrait.RotateEnemyAttackFrame(); }
void EnemyPopupUI::SetFrozenIcon(bool active) { _portrait.SetFrozenIcon(active); }
// The treasure type is ignored; only the amount is shown.
void EnemyPopupUI::ShowLoot(TreasureDataIdentifier, int lootAmount) { _portrait.ShowLoot(lootAmount); }

// ---- messages and hits ----

void EnemyPopupUI::ShowAmbushedMessage() { CombatFeedbackView::ShowMessage(AmbushedMessage()); }
void EnemyPopupUI::ShowCriticalHitMessage() { CombatFeedbackView::ShowMessage(CriticalHitMessage()); }

void EnemyPopupUI::OnEnemyHitPlayer(int damageInflicted) {
  // Effect and sound also play for a miss. Only the rest depends on the damage: 0 gives "Miss"
  // without a shake, 7 gives "-7" and shakes the panel.
  _feedback.PlayEnemyAttack();
  // The enemy's blow is heard through its own rotation of three clips.
  PlayEnemyAttackSound();
  if (damageInflicted <= 0) {
    _player.BumpLifeLoss("Miss");
    return;
  }
  CombatFeedbackView::Shake(_content);
  _player.BumpLifeLoss("-" + std::to_string(damageInflicted));
}

void EnemyPopupUI::OnPlayerHitEnemy(int damageInflicted) {
  // The avatar's shake is handed over as a callback, so the sword's movement decides when it
  // starts, while the number, effect and flash start at once. No attack sound is played here; that
  // is the separate PlayAttackSound.
  _player.ThrustSword([this] { _portrait.ShakeAvatar(); });
  _portrait.BumpLifeLoss("-" + std::to_string(damageInflicted));
  _feedback.PlayPlayerAttack();
  _portrait.FlashAvatar();
}

// ---- sounds ----

void EnemyPopupUI::PlayRotatingSound(const char* preferenceKey, int firstClip) {
  eng::Prefs& prefs = eng::Prefs::Instance();
  // The entry holds the offset of the clip to play now, 0 when nothing is stored; each call then
  // stores the next one. The three clips must follow one another in the Clips enum, since the
  // offset is added to `firstClip`.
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

// Player and enemy use separate preference entries, so one side's attacks do not move the other's
// rotation.
void EnemyPopupUI::PlayAttackSound() {
  PlayRotatingSound(_soundTurn, static_cast<int>(AudioEngine::Clips::PlayerAttack1));
}

void EnemyPopupUI::PlayEnemyAttackSound() {
  PlayRotatingSound(_esoundTurn, static_cast<int>(AudioEngine::Clips::EnemyAttack1));
}

// The match is exact, including upper and lower case. `clip` is written only when a row is found,
// so the caller must check the result first.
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

void EnemyPopupUI::PlayEnemySkillParticle(EnemySkillsDataIdentifier skill) { _feedback.PlayEnemySkillParticle(skill); }
void EnemyPopupUI::PlayTonicSFX() { _feedback.PlayTonicSFX(); }
void EnemyPopupUI::PlayScrollFireParticle() { _feedback.PlayScrollFireParticle(); }
void EnemyPopupUI::PlayScrollIceParticle() { _feedback.PlayScrollIceParticle(); }
void EnemyPopupUI::PlayScrollVampirismParticle() { _feedback.PlayScrollVampirismParticle(); }
void EnemyPopupUI::PlayPotionSFX() { _feedback.PlayPotionSFX(); }
void EnemyPopupUI::PlayScrollHealingEffect() { _feedback.PlayScrollHealingEffect(); }
void EnemyPopupUI::PlayScrollStrenghtAttackParticle() { _feedback.PlayScrollStrenghtAttackParticle(); }
void EnemyPopupUI::PlayScrollStrenghtDefenseParticle() { _feedback.PlayScrollStrenghtDefenseParticle(); }

// ---- the skills' marks, the buttons, the death mark ----

void EnemyPopupUI::ShowDebuff(EnemySkillsDataIdentifier skill, int stack) { _player.ShowDebuff(Skills(), skill, stack); }
void EnemyPopupUI::HideDebuff() { _player.HideDebuff(); }
bool EnemyPopupUI::IsDebuffShown() const { return _player.IsDebuffShown(); }
void EnemyPopupUI::SetTrappedMark(bool shown) { _player.SetTrappedMark(shown); }
bool EnemyPopupUI::IsTrappedMarkShown() const { return _player.IsTrappedMarkShown(); }
void EnemyPopupUI::ResizeBattleButtons(float scale, float seconds) { _buttons.ResizeBattleButtons(scale, seconds); }
void EnemyPopupUI::SetPotionsButtonShown(bool shown) { PotionsButton()->SetActive(shown); }
void EnemyPopupUI::SetPassTurnButtonShown(bool shown) { PassTurnButton()->SetActive(shown); }

void EnemyPopupUI::SetCloseButtonShown(bool shown) {
  if (_closeButton != nullptr) _closeButton->SetActive(shown);
}

void EnemyPopupUI::HideDeathMark() { _portrait.HideDeathMark(); }

void EnemyPopupUI::PlayDeathMark(float seconds, std::function<void()> done) {
  // `done` must run even when the portrait plays no mark, or whoever waits for it would wait
  // forever. It is passed on without a move because it may still be needed here, and it must not
  // be empty, since calling an empty std::function throws.
  if (!_portrait.PlayDeathMark(seconds, done)) done();
}

// ---- panels ----

void EnemyPopupUI::OnDebuffInfoButtonPressed() {
  eng::Log::Info("Debuff info button pressed.");
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  EnemySkills* skills = Skills();
  // The enemy's own skill; an enemy without one can still carry the spider
  // queen's poison, which is then what the player asks about.
  const EnemySkillsDataRecord* record = skills->SkillData();
  // Falls back to the active skill only when it is not None. If no record is found at all, the
  // message still opens, with its title and body left as they were constructed.
  if (record == nullptr && skills->ActiveSkill() != EnemySkillsDataIdentifier::None) {
    record = GetRecord(skills->ActiveSkill());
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
  // Filled at each press from the fight of the moment, so a kept panel does not show the previous
  // enemy.
  _enemyInfoPanel->Setup(_enemyPopup);
}

// This moves the enemy's sound rotation on by one step, as OnEnemyHitPlayer does too; calling both
// for one hit would play two clips.
void EnemyPopupUI::UpdatePlayerHealthWithAnimation() {
  PlayEnemyAttackSound();
  ShowPlayerLifeChange();
}

void EnemyPopupUI::ShowPlayerLifeChange() { _player.ShowPlayerLifeChange(PlayerLifeText()); }
