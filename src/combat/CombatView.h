#pragma once
// What the fight's rules tell the screen, and the little they read back from it
// (the shield on the heart, the attack icons). The turn engine, the skills and
// the spells talk to the combat screen only through this, so none of them
// includes a widget; EnemyPopupUI implements it.

#include <functional>
#include <memory>

#include "data/EEnemyType.h"
#include "data/Identifiers.h"
#include "engine/ui/Texture.h"

class EnemyPopup;
class EnemyTile;

class CombatView {
 public:
  virtual ~CombatView() = default;

  // A fight opens against this enemy: its portrait, name and quote, the
  // player's sword, every mark reset.
  virtual void Setup(EnemyTile* enemyTile, EnemyPopup* enemyPopup) = 0;

  // ---- turns and the enemy's next attack ----
  // 0 = the player's marker, 1 = the enemy's (EnemyPopup::ETurn values).
  virtual void SetTurnMarker(int turn) = 0;
  virtual void UpdateEnemyAttackUI(EnemySkillsDataIdentifier skill, EEnemyType type, int attackValue) = 0;
  virtual void RotateEnemyAttackFrame() = 0;
  virtual void SetFrozenIcon(bool active) = 0;
  virtual void ShowLoot(TreasureDataIdentifier type, int lootAmount) = 0;
  virtual void ShowAmbushedMessage() = 0;

  // ---- the player's shield, life and wounds ----
  virtual void SetDefenseCooldownUI(int amount) = 0;
  virtual void EnableShieldOnHearth() = 0;
  virtual void RemoveShield() = 0;
  virtual bool ShieldIsUp() const = 0;
  virtual void UpdatePlayerDefenseWithAnimation() = 0;
  virtual void ShowPlayerLifeChange() = 0;
  // The lasting wound's mark with its stack count, and the trapper's mark.
  virtual void ShowDebuff(EnemySkillsDataIdentifier skill, int stack) = 0;
  virtual void HideDebuff() = 0;
  virtual bool IsDebuffShown() const = 0;
  virtual void SetTrappedMark(bool shown) = 0;
  virtual bool IsTrappedMarkShown() const = 0;

  // ---- blows, sounds and effects ----
  virtual void OnEnemyHitPlayer(int damageInflicted) = 0;
  virtual void OnPlayerHitEnemy(int damageInflicted) = 0;
  virtual void PlayAttackSound() = 0;
  virtual void PlayEnemySkillParticle(EnemySkillsDataIdentifier skill) = 0;
  virtual void PlayTonicSFX() = 0;
  virtual void PlayPotionSFX() = 0;
  virtual void PlayScrollHealingEffect() = 0;
  virtual void PlayScrollFireParticle() = 0;
  virtual void PlayScrollIceParticle() = 0;
  virtual void PlayScrollVampirismParticle() = 0;

  // ---- the buttons and the end ----
  // The attack row (scrolls, attack, shield, potion) tweened to this scale.
  virtual void ResizeBattleButtons(float scale, float seconds) = 0;
  virtual void SetPotionsButtonShown(bool shown) = 0;
  virtual void SetPassTurnButtonShown(bool shown) = 0;
  virtual void SetCloseButtonShown(bool shown) = 0;
  // The skull over the portrait: hidden, or grown over `seconds`, then `done`.
  virtual void HideDeathMark() = 0;
  // `done` runs at once when the screen has no mark to show.
  virtual void PlayDeathMark(float seconds, std::function<void()> done) = 0;

  // The fight's dialog has closed and goes at once; the screen may stay for the next fight.
  virtual void FightClosed() = 0;

  // ---- pictures the info panel shares with the screen ----
  virtual std::shared_ptr<eng::Texture> GetEnemyTypeTexture(EEnemyType type) const = 0;
};
