/*
 * Creates the particle effects of a fight once, in Build, and afterwards only plays them, picks
 * among them or recolours them. Effects on the enemy sit at the avatar and those on the player at
 * the heart. The static helpers at the end hold no state of their own: they animate the scale of
 * whatever node they are given, and each first kills the tweens already running on it, so a quick
 * second call starts afresh.
 */
#include "combat/CombatFeedbackView.h"

#include "combat/CombatWidgets.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "ui/GameColors.h"
#include "ui/ParticleFXItem.h"

using namespace combat_widgets;

// Call it once: the two attack lists are appended to, so a second call would add another set of
// bursts to them. The other effects are single pointers, which would simply be overwritten.
void CombatFeedbackView::Build(eng::Node& panel) {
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
  // The poison colour is only a starting value, since PlayEnemySkillParticle recolours the marker
  // each time before playing it.
  _enemySkillMarkerSFX = SkillEffect(panel, "EnemySkillMarkerSFX", heart, palette.poisonSkillColor, true);
  _bleedSkillSFX = SkillEffect(panel, "BleedSkillSFX", heart, palette.bleedingSkillColor, false);
  _poisonSkillSFX = SkillEffect(panel, "PoisonSkillSFX", heart, palette.poisonSkillColor, false);
  _enemyHealSkillSFX = SkillEffect(panel, "EnemyHealSkillSFX", avatar, eng::Color::FromHex("#6cff9a"), false);
  _disintegrateSkillSFX = SkillEffect(panel, "DisintegrateSkillSFX", {680.0f, kButtonRowY},
                                      eng::Color::FromHex("#d9c8ff"), false);
  _diseaseSkillSFX = SkillEffect(panel, "DiseaseSkillSFX", heart, palette.diseaseSkillColor, false);
}

// The null check makes the simple Play methods do nothing when called before Build.
void CombatFeedbackView::PlayEffect(eng::ParticleSystem* effect) {
  if (effect != nullptr) effect->Play();
}

void CombatFeedbackView::PlayPlayerAttack() {
  if (_playerAttackSFX.empty()) return;
  // The upper bound is the last index, so with the two bursts from Build the pick is 0 or 1. The
  // empty check above keeps that bound from becoming -1.
  const int pick = eng::Random::Shared().Range(0, static_cast<int>(_playerAttackSFX.size()) - 1);
  PlayEffect(_playerAttackSFX[static_cast<std::size_t>(pick)]);
}

void CombatFeedbackView::PlayEnemyAttack() {
  if (_enemyAttackSFX.empty()) return;
  const int pick = eng::Random::Shared().Range(0, static_cast<int>(_enemyAttackSFX.size()) - 1);
  PlayEffect(_enemyAttackSFX[static_cast<std::size_t>(pick)]);
}

// Unlike the plain bursts, the skill effects are used without a null check, so Build must have run
// before this.
void CombatFeedbackView::PlayEnemySkillParticle(EnemySkillsDataIdentifier skill) {
  const GameColors::Palette palette = Palette();
  // Poison, Bleed and Disease share one marker over the heart. It is given the colour of the
  // current skill before it plays, or it would still show that of the skill before.
  auto withMarker = [this](ParticleFXItem* effect, eng::Color color) {
    effect->Play();
    _enemySkillMarkerSFX->ChangeColor(color);
    _enemySkillMarkerSFX->Play();
  };
  switch (skill) {
    case EnemySkillsDataIdentifier::Leech:
      // Leech borrows the bleeding effect but leaves the marker alone.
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
    // These have no particles. They are listed by name, with no default, so that a compiler can
    // warn when a new skill is missing from the switch.
    case EnemySkillsDataIdentifier::Slam:
    case EnemySkillsDataIdentifier::Trapper:
    case EnemySkillsDataIdentifier::None:
      break;
  }
}

void CombatFeedbackView::PlayShield() { PlayEffect(_shieldSFX); }

void CombatFeedbackView::PlayTonicSFX() {
  PlayEffect(_tonicParticle);
  // Ends the marker that a poison, bleed or disease hit started. This pointer is not checked, so
  // this method needs Build to have run.
  _enemySkillMarkerSFX->StopPlaying();
}

void CombatFeedbackView::PlayScrollFireParticle() { PlayEffect(_fireParticle); }
void CombatFeedbackView::PlayScrollIceParticle() { PlayEffect(_iceParticle); }
void CombatFeedbackView::PlayScrollVampirismParticle() { PlayEffect(_vampirismParticle); }
void CombatFeedbackView::PlayPotionSFX() { PlayEffect(_potionHealingParticle); }
void CombatFeedbackView::PlayScrollHealingEffect() { PlayEffect(_scrollHealingParticle); }
void CombatFeedbackView::PlayScrollStrenghtAttackParticle() { PlayEffect(_scrollStrenghtAttack); }
void CombatFeedbackView::PlayScrollStrenghtDefenseParticle() { PlayEffect(_scrollStrenghtDefense); }

// Only the height is animated, from 0 to 1 and back, while the width stays at 1. The second tween
// is created when the first completes, and its delay is the time the banner stands still. Killing
// the old tweens first keeps an earlier banner's flattening from cutting into the new one. The
// node must outlive the animation, as the callback holds a bare pointer to it.
void CombatFeedbackView::ShowMessage(eng::Node* message) {
  eng::Tween::Kill(message);
  message->Rect().localScale = {1.0f, 0.0f};
  eng::Tween::Scale(message, eng::Vec2{1.0f, 1.0f}, kMessageGrowSeconds).OnComplete([message] {
    eng::Tween::Scale(message, eng::Vec2{1.0f, 0.0f}, kMessageFlattenSeconds).Delay(kMessageStaySeconds);
  });
}

void CombatFeedbackView::Bump(eng::Label* label, eng::Label* shadow, eng::Node* backing, const std::string& text) {
  // The backing is a plate under the number, never a text.
  for (eng::Node* n : {backing, static_cast<eng::Node*>(shadow), static_cast<eng::Node*>(label)}) {
    if (n == nullptr) continue;
    // The cast down to Label holds because the backing is ruled out first; the two other entries
    // came in as labels. The null check has to stay ahead of this line, as shadow and backing are
    // optional.
    if (n != backing) static_cast<eng::Label*>(n)->SetText(text);
    eng::Tween::Kill(n);
    // It springs up from over half size, so the number reads from the first
    // frames of the blow, not only at its end.
    n->Rect().localScale = {kBumpStartScale, kBumpStartScale};
    // The callback takes n by value, since the loop variable is gone by the time it runs. The
    // number ends at scale 0, which hides it without touching its active state.
    eng::Tween::Scale(n, 1.0f, kBumpSeconds).Ease(eng::Ease::OutCubic).OnComplete([n] {
      eng::Tween::Scale(n, 0.0f, kBumpSeconds);
    });
  }
}

void CombatFeedbackView::Shake(eng::Node* node) {
  eng::Tween::Kill(node, true);
  // A shake killed halfway can leave the node at an odd scale, and the next one would start from
  // there. Resetting to 1 both here and on completion keeps repeated blows from adding up. It also
  // means that this suits only nodes whose resting scale is 1.
  node->Rect().localScale = {1.0f, 1.0f};
  eng::Tween::ShakeScale(node, kShakeSeconds, kShakeStrength, kShakeVibrato).OnComplete([node] {
    node->Rect().localScale = {1.0f, 1.0f};
  });
}

// Follows the same steps as Shake and also leaves the node at scale 1, but with its own duration
// and strength and with the vibrato left at the tween's default.
void CombatFeedbackView::Wobble(eng::Node* node) {
  eng::Tween::Kill(node, true);
  node->Rect().localScale = {1.0f, 1.0f};
  eng::Tween::ShakeScale(node, kLifeShakeSeconds, 0.25f).OnComplete([node] { node->Rect().localScale = {1.0f, 1.0f}; });
}
