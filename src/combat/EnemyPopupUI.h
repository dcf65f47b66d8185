#pragma once
// The combat screen: what the fight shows and plays. It builds the dialog's
// layout from four regions, each a class of its own (the enemy's portrait and
// marks, the player's life and stats, the action buttons, the floating
// feedback and effects), wires the buttons to the fight's operations and
// implements CombatView, through which the fight, the skills and the spells
// tell it what happened. It changes no game state.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "combat/CombatButtonsView.h"
#include "combat/CombatFeedbackView.h"
#include "combat/CombatView.h"
#include "combat/CombatWidgets.h"
#include "combat/EnemyPortraitView.h"
#include "combat/PlayerStatsView.h"
#include "data/EEnemyType.h"
#include "data/Identifiers.h"
#include "engine/core/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"
#include "ui/popups/ScreenSnapshot.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng
class BasePopup;
class EnemyInfoPanel;
class EnemyPopup;
class EnemySkills;
class EnemyTile;
class ParticleFXItem;

class EnemyPopupUI : public eng::Node, public CombatView {
 public:
  EnemyPopupUI();
  ~EnemyPopupUI() override;

  // Registers the fight (EnemyPopup) as the template of PopupsTypes::EnemyPopup,
  // each fight with a screen of its own.
  static void RegisterTemplate();
  // Hands the fight its parts and wires the buttons to its operations.
  void AttachTo(EnemyPopup& fight);

  // ---- CombatView ----
  void Setup(EnemyTile* enemyTile, EnemyPopup* enemyPopup) override;
  void SetTurnMarker(int turn) override;
  void SetDefenseCooldownUI(int amount) override;
  void EnableShieldOnHearth() override;
  void RemoveShield() override;
  bool ShieldIsUp() const override;
  void UpdatePlayerDefenseWithAnimation() override;
  void UpdateEnemyAttackUI(EnemySkillsDataIdentifier skill, EEnemyType type, int attackValue) override;
  void RotateEnemyAttackFrame() override;
  void SetFrozenIcon(bool active) override;
  void ShowLoot(TreasureDataIdentifier type, int lootAmount) override;
  void ShowAmbushedMessage() override;
  void OnEnemyHitPlayer(int damageInflicted) override;
  void OnPlayerHitEnemy(int damageInflicted) override;
  void PlayAttackSound() override;
  void PlayEnemySkillParticle(EnemySkillsDataIdentifier skill) override;
  void PlayTonicSFX() override;
  void PlayScrollFireParticle() override;
  void PlayScrollIceParticle() override;
  void PlayScrollVampirismParticle() override;
  void PlayPotionSFX() override;
  void PlayScrollHealingEffect() override;
  // The life number refreshed with the life box's shake, without the enemy's
  // attack sound: for heals, which are no blow.
  void ShowPlayerLifeChange() override;
  void ShowDebuff(EnemySkillsDataIdentifier skill, int stack) override;
  void HideDebuff() override;
  bool IsDebuffShown() const override;
  void SetTrappedMark(bool shown) override;
  bool IsTrappedMarkShown() const override;
  void ResizeBattleButtons(float scale, float seconds) override;
  void SetPotionsButtonShown(bool shown) override;
  void SetPassTurnButtonShown(bool shown) override;
  void SetCloseButtonShown(bool shown) override;
  void HideDeathMark() override;
  void PlayDeathMark(float seconds, std::function<void()> done) override;
  std::shared_ptr<eng::Texture> GetEnemyTypeTexture(EEnemyType type) const override;
  // Hands the screen, quieted and cut loose from the fight, to the dialogs' keeper; the
  // next fight takes it (MakeInto) instead of building one.
  void FightClosed() override;

  // The screen of a new fight: the kept one put back to its built state, or a new build.
  static EnemyPopupUI* MakeInto(EnemyPopup& fight);

  // ---- the screen's own ----
  void ShowCriticalHitMessage();
  void PlayEnemyAttackSound();
  void PlayEnemySound(std::string_view enemyName);
  void PlayScrollStrenghtAttackParticle();
  void PlayScrollStrenghtDefenseParticle();
  void OnDebuffInfoButtonPressed();
  void OnEnemyInfoButtonPressed();
  void UpdatePlayerHealthWithAnimation();
  std::shared_ptr<eng::Texture> HiddenAttackTexture() const;

  // The player's life as shown: empty under the PainFree event.
  static std::string PlayerLifeText();
  // The preference entries of the next player and enemy attack sounds; they
  // carry over between fights and sessions.
  static constexpr const char* _soundTurn = "_soundTurn";
  static constexpr const char* _esoundTurn = "_esoundTurn";
  // The attack-sound rotation over one preference entry and three clips.
  static void PlayRotatingSound(const char* preferenceKey, int firstClip);
  // The enemy's own cry by identifier name; false for the silent ones.
  static bool EnemyCryFor(std::string_view enemyName, int& clip);

  // ---- the regions and the layout, for the fight and for tests ----
  const EnemyPortraitView& Portrait() const { return _portrait; }
  const PlayerStatsView& PlayerStats() const { return _player; }
  const CombatButtonsView& Buttons() const { return _buttons; }
  const CombatFeedbackView& Feedback() const { return _feedback; }

  eng::Node* Content() const { return _content; }
  eng::Button* AttackButton() const { return _buttons.AttackButton(); }
  eng::Button* DefenseButton() const { return _buttons.DefenseButton(); }
  eng::Button* PotionsButton() const { return _buttons.PotionsButton(); }
  eng::Button* TonicsButton() const { return _buttons.TonicsButton(); }
  eng::Button* ScrollsButton() const { return _buttons.ScrollsButton(); }
  eng::Button* DebuffInfoButton() const { return _player.DebuffInfoButton(); }
  eng::Button* EnemyInfoButton() const { return _portrait.EnemyInfoButton(); }
  eng::Button* PassTurnButton() const { return _buttons.PassTurnButton(); }
  eng::Button* CloseButton() const { return _closeButton; }
  eng::Node* SkullContainer() const { return _portrait.SkullContainer(); }
  EnemySkills* Skills() const { return _player.Skills(); }
  EnemyInfoPanel* InfoPanel() const { return _enemyInfoPanel; }
  BasePopup* DebuffInfoPopup() const { return _debuffInfoPopup; }

  eng::Image* NextAttackIcon() const { return _portrait.NextAttackIcon(); }
  eng::Image* Avatar() const { return _portrait.Avatar(); }
  eng::Image* SwordIcon() const { return _player.SwordIcon(); }
  eng::Image* DefenseImage() const { return _buttons.DefenseImage(); }
  eng::Label* DefenseCooldownLabel() const { return _buttons.DefenseCooldownLabel(); }
  eng::Label* NextAttackLabel() const { return _portrait.NextAttackLabel(); }
  eng::Label* LifeValueLabel() const { return _player.LifeValueLabel(); }
  eng::Label* PotionsCountLabel() const { return _buttons.PotionsCountLabel(); }
  eng::Label* TonicsCountLabel() const { return _buttons.TonicsCountLabel(); }
  eng::Label* NameLabel() const { return _portrait.NameLabel(); }
  eng::Label* TypeLabel() const { return _portrait.TypeLabel(); }
  eng::Label* DefenseLabel() const { return _portrait.DefenseLabel(); }
  eng::Label* LifeLabel() const { return _portrait.LifeLabel(); }
  eng::Label* LifeLossBumpLabel() const { return _player.LifeLossBumpLabel(); }
  eng::Label* EnemyLifeLossBumpLabel() const { return _portrait.EnemyLifeLossBumpLabel(); }
  eng::Label* EnemyQuoteLabel() const { return _portrait.EnemyQuoteLabel(); }
  eng::Label* EnemyQuoteByLabel() const { return _portrait.EnemyQuoteByLabel(); }
  eng::Label* AttackValueLabel() const { return _player.AttackValueLabel(); }
  eng::Label* DefenseValueLabel() const { return _player.DefenseValueLabel(); }
  eng::Label* CoinsLootLabel() const { return _portrait.CoinsLootLabel(); }
  eng::Node* PlayerTurnMarker() const { return _player.PlayerTurnMarker(); }
  eng::Node* EnemyTurnMarker() const { return _portrait.EnemyTurnMarker(); }
  eng::Node* ShieldOnHearth() const { return _player.ShieldOnHearth(); }
  eng::Node* AttackFrame() const { return _portrait.AttackFrame(); }
  eng::Node* AmbushedMessage() const { return _portrait.AmbushedMessage(); }
  eng::Node* CriticalHitMessage() const { return _player.CriticalHitMessage(); }
  eng::Node* Loot() const { return _portrait.Loot(); }
  eng::Node* EnemyFrozenIcon() const { return _portrait.EnemyFrozenIcon(); }
  ParticleFXItem* EnemySkillMarkerSFX() const { return _feedback.EnemySkillMarkerSFX(); }
  eng::Node* PlayerDebuffIconContainer() const { return _player.PlayerDebuffIconContainer(); }
  eng::Image* PlayerDebuffIcon() const { return _player.PlayerDebuffIcon(); }
  eng::Label* DebuffStackCountLabel() const { return _player.DebuffStackCountLabel(); }
  eng::Image* TrapperIcon() const { return _player.TrapperIcon(); }

  static constexpr float kMarkerSeconds = combat_widgets::kMarkerSeconds;
  static constexpr float kFrameTurnSeconds = combat_widgets::kFrameTurnSeconds;
  static constexpr float kBumpSeconds = combat_widgets::kBumpSeconds;
  static constexpr float kBumpStartScale = combat_widgets::kBumpStartScale;
  static constexpr float kMessageGrowSeconds = combat_widgets::kMessageGrowSeconds;
  static constexpr float kMessageStaySeconds = combat_widgets::kMessageStaySeconds;
  static constexpr float kMessageFlattenSeconds = combat_widgets::kMessageFlattenSeconds;
  static constexpr float kShakeSeconds = combat_widgets::kShakeSeconds;
  static constexpr float kShakeStrength = combat_widgets::kShakeStrength;
  static constexpr int kShakeVibrato = combat_widgets::kShakeVibrato;
  static constexpr float kSwordStepSeconds = combat_widgets::kSwordStepSeconds;
  static constexpr float kFlashSeconds = combat_widgets::kFlashSeconds;
  static constexpr float kLifeShakeSeconds = combat_widgets::kLifeShakeSeconds;
  static constexpr eng::Vec2 kSwordRest = combat_widgets::kSwordRest;
  static constexpr eng::Vec2 kSwordThrust = combat_widgets::kSwordThrust;

 protected:
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void Build();
  // Back to the state Build left, for the next fight.
  void Renew();
  friend class PopupsManager;  // takes a kept screen back (ReuseOrBuild)

  EnemyPortraitView _portrait;
  PlayerStatsView _player;
  CombatButtonsView _buttons;
  CombatFeedbackView _feedback;

  EnemyTile* _enemyTile = nullptr;
  EnemyPopup* _enemyPopup = nullptr;
  EnemyInfoPanel* _enemyInfoPanel = nullptr;
  BasePopup* _debuffInfoPopup = nullptr;
  eng::Node* _content = nullptr;
  eng::Button* _closeButton = nullptr;

  std::vector<eng::Subscription> _buttonConnections;
  std::vector<eng::Subscription> _hudConnections;
  // The screen as Build left it, and the skill colours it was built with.
  ScreenSnapshot _built;
  GameColors::Palette _palette;
};
