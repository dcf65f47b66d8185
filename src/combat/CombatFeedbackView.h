#pragma once
// What floats over the combat screen: the particle effects of blows, spells,
// potions, tonics, the shield and the enemy's skills, and the small animations
// every region shares (a banner that flashes up, a number that springs up and
// fades, a shake).

#include <string>
#include <vector>

#include "data/Identifiers.h"

namespace eng {
class Label;
class Node;
class ParticleSystem;
}  // namespace eng
class ParticleFXItem;

class CombatFeedbackView {
 public:
  // Builds the effects into the dialog's panel, over the regions.
  void Build(eng::Node& panel);

  // One of the blow effects, picked with the shared random source.
  void PlayPlayerAttack();
  void PlayEnemyAttack();
  void PlayEnemySkillParticle(EnemySkillsDataIdentifier skill);
  void PlayShield();
  void PlayTonicSFX();
  void PlayScrollFireParticle();
  void PlayScrollIceParticle();
  void PlayScrollVampirismParticle();
  void PlayPotionSFX();
  void PlayScrollHealingEffect();
  void PlayScrollStrenghtAttackParticle();
  void PlayScrollStrenghtDefenseParticle();

  ParticleFXItem* EnemySkillMarkerSFX() const { return _enemySkillMarkerSFX; }

  // A banner grows to full height, stays, then flattens away.
  static void ShowMessage(eng::Node* message);
  // The number springs up from over half size and then shrinks away, with its
  // shadow and backing (either may be nullptr).
  static void Bump(eng::Label* label, eng::Label* shadow, eng::Node* backing, const std::string& text);
  // The short hard shake of a blow.
  static void Shake(eng::Node* node);
  // The softer, longer shake of a changed number.
  static void Wobble(eng::Node* node);

 private:
  static void PlayEffect(eng::ParticleSystem* effect);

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
};
