#pragma once
// What the fight shows: the enemy's portrait, name, type, quote, life and
// defence, its next attack, the player's life, weapon, shield and item counts,
// the turn markers and the sounds, shakes and effects of a fight. It changes no
// game state; the fight, the skills, the display and the spells call it.
//
// It also builds the dialog's layout, buttons included (the fight keeps
// pointers to them).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/EEnemyType.h"
#include "data/Identifiers.h"
#include "engine/core/Event.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"

namespace eng {
class Button;
class Image;
class Label;
class ParticleSystem;
}  // namespace eng
class BasePopup;
class EnemyInfoPanel;
class EnemyPopup;
class EnemySkills;
class EnemyTile;
class ParticleFXItem;

class EnemyPopupUI : public eng::Node {
 public:
  EnemyPopupUI();
  ~EnemyPopupUI() override;

  void Setup(EnemyTile* enemyTile, EnemyPopup* enemyPopup);

  // 0 = the player's marker, 1 = the enemy's (EnemyPopup::ETurn values).
  void SetTurnMarker(int turn);
  void SetDefenseCooldownUI(int amount);
  void EnableShieldOnHearth();
  void RemoveShield();
  bool ShieldIsUp() const;
  void UpdatePlayerDefenseWithAnimation();
  void UpdateEnemyAttackUI(EnemySkillsDataIdentifier skill, EEnemyType type, int attackValue);
  void RotateEnemyAttackFrame();
  void SetFrozenIcon(bool active);
  void ShowLoot(TreasureDataIdentifier type, int lootAmount);
  void ShowAmbushedMessage();
  void ShowCriticalHitMessage();
  void OnEnemyHitPlayer(int damageInflicted);
  void OnPlayerHitEnemy(int damageInflicted);
  void PlayAttackSound();
  void PlayEnemyAttackSound();
  void PlayEnemySound(std::string_view enemyName);
  void PlayEnemySkillParticle(EnemySkillsDataIdentifier skill);
  void PlayTonicSFX();
  void PlayScrollFireParticle();
  void PlayScrollIceParticle();
  void PlayScrollVampirismParticle();
  void PlayPotionSFX();
  void PlayScrollHealingEffect();
  void PlayScrollStrenghtAttackParticle();
  void PlayScrollStrenghtDefenseParticle();
  void OnDebuffInfoButtonPressed();
  void OnEnemyInfoButtonPressed();
  void UpdatePlayerHealthWithAnimation();
  // The life number refreshed with the life box's shake, without the enemy's
  // attack sound: for heals, which are no blow.
  void ShowPlayerLifeChange();
  std::shared_ptr<eng::Texture> GetEnemyTypeTexture(EEnemyType type) const;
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

  // ---- the layout, for the fight and for tests ----
  eng::Node* Content() const { return _content; }
  eng::Button* AttackButton() const { return _attackButton; }
  eng::Button* DefenseButton() const { return _defenseButton; }
  eng::Button* PotionsButton() const { return _potionsButton; }
  eng::Button* TonicsButton() const { return _tonicsButton; }
  eng::Button* ScrollsButton() const { return _scrollsButton; }
  eng::Button* DebuffInfoButton() const { return _debuffInfoButton; }
  eng::Button* EnemyInfoButton() const { return _enemyInfoButton; }
  eng::Button* PassTurnButton() const { return _passTurnButton; }
  eng::Button* CloseButton() const { return _closeButton; }
  eng::Node* SkullContainer() const { return _skullContainer; }
  EnemySkills* Skills() const { return _skills; }
  EnemyInfoPanel* InfoPanel() const { return _enemyInfoPanel; }
  BasePopup* DebuffInfoPopup() const { return _debuffInfoPopup; }

  eng::Image* NextAttackIcon() const { return _nextAttackIcon; }
  eng::Image* Avatar() const { return _avatar; }
  eng::Image* SwordIcon() const { return _swordIcon; }
  eng::Image* DefenseImage() const { return _defenseImage; }
  eng::Label* DefenseCooldownLabel() const { return _defenseCooldownLabel; }
  eng::Label* NextAttackLabel() const { return _nextAttackLabel; }
  eng::Label* LifeValueLabel() const { return _lifeValueLabel; }
  eng::Label* PotionsCountLabel() const { return _potionsCountLabel; }
  eng::Label* TonicsCountLabel() const { return _tonicsCountLabel; }
  eng::Label* NameLabel() const { return _nameLabel; }
  eng::Label* TypeLabel() const { return _typeLabel; }
  eng::Label* DefenseLabel() const { return _defenseLabel; }
  eng::Label* LifeLabel() const { return _lifeLabel; }
  eng::Label* LifeLossBumpLabel() const { return _lifeLossBumpLabel; }
  eng::Label* EnemyLifeLossBumpLabel() const { return _enemyLifeLossBumpLabel; }
  eng::Label* EnemyQuoteLabel() const { return _enemyQuoteLabel; }
  eng::Label* EnemyQuoteByLabel() const { return _enemyQuoteByLabel; }
  eng::Label* AttackValueLabel() const { return _attackValueLabel; }
  eng::Label* DefenseValueLabel() const { return _defenseValueLabel; }
  eng::Label* CoinsLootLabel() const { return _coinsLootLabel; }
  eng::Node* PlayerTurnMarker() const { return _playerTurnMarker; }
  eng::Node* EnemyTurnMarker() const { return _enemyTurnMarker; }
  eng::Node* ShieldOnHearth() const { return _shieldOnHearth; }
  eng::Node* AttackFrame() const { return _attackFrame; }
  eng::Node* AmbushedMessage() const { return _ambushedMessage; }
  eng::Node* CriticalHitMessage() const { return _criticalHitMessage; }
  eng::Node* Loot() const { return _loot; }
  eng::Node* EnemyFrozenIcon() const { return _enemyFrozenIcon; }
  ParticleFXItem* EnemySkillMarkerSFX() const { return _enemySkillMarkerSFX; }

  static constexpr float kMarkerSeconds = 0.2f;
  static constexpr float kFrameTurnSeconds = 0.2f;
  static constexpr float kBumpSeconds = 0.5f;
  static constexpr float kBumpStartScale = 0.6f;
  static constexpr float kMessageGrowSeconds = 0.1f;
  static constexpr float kMessageStaySeconds = 0.6f;
  static constexpr float kMessageFlattenSeconds = 0.2f;
  static constexpr float kShakeSeconds = 0.1f;
  static constexpr float kShakeStrength = 0.2f;
  static constexpr int kShakeVibrato = 5;
  static constexpr float kSwordStepSeconds = 0.1f;
  static constexpr float kFlashSeconds = 0.3f;
  static constexpr float kLifeShakeSeconds = 0.3f;
  // The sword's rest and thrust positions (y grows down: the thrust goes up).
  static constexpr eng::Vec2 kSwordRest{0.0f, -30.0f};
  static constexpr eng::Vec2 kSwordThrust{0.0f, -90.0f};

 protected:
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void Build();
  void BuildEnemySection(eng::Node& panel);
  void BuildPlayerSection(eng::Node& panel);
  void BuildButtons(eng::Node& panel);
  void BuildEffects(eng::Node& panel);
  void ShowMessage(eng::Node* message);
  void Bump(eng::Label* label, const std::string& text);
  void SetCooldownText(const std::string& text);
  void PlayEffect(eng::ParticleSystem* effect);
  void ShakeContent();

  EnemyTile* _enemyTile = nullptr;
  EnemyInfoPanel* _enemyInfoPanel = nullptr;

  // Attack icons, one per enemy type, and the hidden attack's; loaded on first use.
  mutable std::shared_ptr<eng::Texture> _animalAttackImage;
  mutable std::shared_ptr<eng::Texture> _magicalAttackImage;
  mutable std::shared_ptr<eng::Texture> _humanoidAttackImage;
  mutable std::shared_ptr<eng::Texture> _undeadAttackImage;
  mutable std::shared_ptr<eng::Texture> _hiddenAttackImage;

  eng::Image* _nextAttackIcon = nullptr;
  eng::Image* _avatar = nullptr;
  eng::Image* _swordIcon = nullptr;
  eng::Image* _defenseImage = nullptr;

  eng::Label* _defenseCooldownLabel = nullptr;
  eng::Label* _nextAttackLabel = nullptr;
  eng::Label* _lifeValueLabel = nullptr;
  eng::Label* _potionsCountLabel = nullptr;
  eng::Label* _tonicsCountLabel = nullptr;
  eng::Label* _nameLabel = nullptr;
  eng::Label* _typeLabel = nullptr;
  eng::Label* _defenseLabel = nullptr;
  eng::Label* _lifeLabel = nullptr;
  eng::Label* _lifeLossBumpLabel = nullptr;
  eng::Label* _enemyLifeLossBumpLabel = nullptr;
  eng::Label* _enemyQuoteLabel = nullptr;
  eng::Label* _enemyQuoteByLabel = nullptr;
  eng::Label* _attackValueLabel = nullptr;
  eng::Label* _defenseValueLabel = nullptr;
  eng::Label* _coinsLootLabel = nullptr;
  // Dark copies drawn under the two bump labels.
  eng::Label* _lifeLossBumpShadow = nullptr;
  eng::Label* _enemyLifeLossBumpShadow = nullptr;
  eng::Image* _enemyLifeLossBumpBacking = nullptr;
  eng::Label* _defenseCooldownShadow = nullptr;

  eng::Node* _playerTurnMarker = nullptr;
  eng::Node* _enemyTurnMarker = nullptr;
  eng::Node* _lifeContainer = nullptr;
  eng::Node* _avatarContainer = nullptr;
  eng::Node* _shieldOnHearth = nullptr;
  eng::Node* _attackFrame = nullptr;
  eng::Node* _ambushedMessage = nullptr;
  eng::Node* _criticalHitMessage = nullptr;
  eng::Node* _loot = nullptr;
  eng::Node* _enemyFrozenIcon = nullptr;

  std::vector<eng::ParticleSystem*> _playerAttackSFX;
  std::vector<eng::ParticleSystem*> _enemyAttackSFX;
  eng::ParticleSystem* _fireParticle = nullptr;
  eng::ParticleSystem* _iceParticle = nullptr;
  eng::ParticleSystem* _vampirismParticle = nullptr;
  eng::ParticleSystem* _scrollHealingParticle = nullptr;
  eng::ParticleSystem* _potionHealingParticle = nullptr;
  eng::ParticleSystem* _tonicParticle = nullptr;
  eng::ParticleSystem* _scrollStrenghtAttack = nullptr;
  eng::ParticleSystem* _scrollStrenghtDefense = nullptr;
  eng::ParticleSystem* _shieldSFX = nullptr;
  ParticleFXItem* _enemySkillMarkerSFX = nullptr;
  ParticleFXItem* _bleedSkillSFX = nullptr;
  ParticleFXItem* _poisonSkillSFX = nullptr;
  ParticleFXItem* _enemyHealSkillSFX = nullptr;
  ParticleFXItem* _disintegrateSkillSFX = nullptr;
  ParticleFXItem* _diseaseSkillSFX = nullptr;

  BasePopup* _debuffInfoPopup = nullptr;
  EnemyPopup* _enemyPopup = nullptr;

  // The dialog's buttons and the other parts of its layout.
  eng::Node* _content = nullptr;
  eng::Button* _attackButton = nullptr;
  eng::Button* _defenseButton = nullptr;
  eng::Button* _potionsButton = nullptr;
  eng::Button* _tonicsButton = nullptr;
  eng::Button* _scrollsButton = nullptr;
  eng::Button* _debuffInfoButton = nullptr;
  eng::Button* _enemyInfoButton = nullptr;
  eng::Button* _passTurnButton = nullptr;
  eng::Button* _closeButton = nullptr;
  eng::Node* _skullContainer = nullptr;
  eng::Node* _playerDefenseIcon = nullptr;
  EnemySkills* _skills = nullptr;

  std::vector<eng::Subscription> _hudConnections;
};
