#pragma once
// The visual extras of one cell: name label (developer use), countdown label,
// lock icon, maximum-items message, the cell's effects and its floating texts.

#include <string>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"

namespace eng {
class Image;
class Label;
class ParticleSystem;
}  // namespace eng

class FloatingFeedback;

class TileElements : public eng::Node {
 public:
  TileElements();

  eng::Label* NameLabel() const { return _nameLabel; }
  eng::Label* CountdownLabel() const { return _countdownLabel; }
  eng::Image* LockIcon() const { return _lockIcon; }
  eng::Node* MaxItemsMessage() const { return _maxItems; }
  eng::ParticleSystem* AuraEffect() const { return _aura; }
  eng::ParticleSystem* ToxicGasEffect() const { return _gas; }
  FloatingFeedback* Feedback() const { return _feedback; }

  // Aura in yellow (gold-finding spell) or red (vision spell).
  void PlayTreasureAura();
  void PlayEnemiesAura();
  void StopAura();
  bool IsAuraPlaying() const;
  eng::Color AuraColor() const;

  void SetMaxItemsLabelVisibility(bool visible);
  bool IsMaxItemsLabelVisible() const;

  // The lock icon shrinks to nothing (unlock) or grows to full size (lock).
  void AnimateLockIcon(bool locked, float seconds);
  void HideLockIcon();
  // A clear mark (the cell borders the opened area) or a faint one (deep in
  // the fog). Only the picture changes; the lock and its timing stay.
  void SetLockEmphasis(bool clear);
  bool LockEmphasised() const { return _lockEmphasis; }
  static constexpr float kClearLockOpacity = 0.9f;
  static constexpr float kFaintLockOpacity = 0.22f;

  void ShowCountdown(int value, eng::Color color);
  void HideCountdown();
  void ShowName(const std::string& name);

  void PlayFogDissipation();
  void PlayTreasurePickup();
  void PlayExplosion();
  void PlayIce();
  void PlayVampirism();
  void PlayToxicGas();
  void StopToxicGas();
  bool IsToxicGasPlaying() const;
  // A text that rises from the cell and fades ("+12").
  void ShowFloatingText(const std::string& text);

 protected:
  void Awake() override;

 private:
  eng::ParticleSystem* MakeEffect(const std::string& name, const char* texture);

  eng::Label* _nameLabel = nullptr;
  eng::Label* _countdownLabel = nullptr;
  eng::Image* _countdownPlate = nullptr;
  eng::Image* _lockIcon = nullptr;
  eng::Node* _maxItems = nullptr;
  eng::ParticleSystem* _aura = nullptr;
  eng::ParticleSystem* _fog = nullptr;
  eng::ParticleSystem* _pickup = nullptr;
  eng::ParticleSystem* _explosion = nullptr;
  eng::ParticleSystem* _ice = nullptr;
  eng::ParticleSystem* _vampirism = nullptr;
  eng::ParticleSystem* _gas = nullptr;
  FloatingFeedback* _feedback = nullptr;
  bool _lockEmphasis = false;
};
