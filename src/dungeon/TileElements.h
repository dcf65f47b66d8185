#pragma once
// The visual extras of one cell: name label (developer use), countdown label,
// lock icon, maximum-items message, the cell's effects and its floating texts.
//
// A floor has forty cells and most of them only ever show their lock: every
// other extra is made the first time it is shown or asked for, at the place
// among its siblings it would have had from the start, so what is drawn and
// what a lookup finds stay the same. The effects' emitters are made (or taken
// back from an earlier floor's cells that never showed them) with the cell,
// each taking its particle seed in that order, and join the tree when they
// first play.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"

namespace eng {
class Image;
class Label;
class ParticleSystem;
}  // namespace eng

class FloatingFeedback;

class TileElements : public eng::Node {
 public:
  TileElements();
  ~TileElements() override;

  // The pictures the extras may show, loaded for a board to hold while it
  // lives: an extra first shown during play then finds its picture decoded.
  static std::vector<std::shared_ptr<eng::Texture>> LoadPictures();

  // Lookups make the part when it is not there yet (nothing before Awake).
  eng::Label* NameLabel();
  eng::Label* CountdownLabel();
  eng::Image* LockIcon() const { return _lockIcon; }
  eng::Node* MaxItemsMessage();
  eng::ParticleSystem* AuraEffect();
  eng::ParticleSystem* ToxicGasEffect();
  FloatingFeedback* Feedback();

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

  // For a cell kept from a closing floor (SceneManager::SceneClosing): the parts made
  // since Awake are freed and the effects that joined the tree wait again, stopped and
  // without their pictures, so only the lock is left as a child. False when a part
  // could not be taken out.
  bool TakeBackShownParts();
  // Back to the state Awake leaves: every effect at its first settings and drawing its
  // seed again, in Awake's order, and `lock` (the store's answer for kLockTexture) on
  // the lock. The lock's look is the cell's to restore.
  void Renew(const std::shared_ptr<eng::Texture>& lock);
  static constexpr const char* kLockTexture = "Textures/UI/Lock";

 protected:
  void Awake() override;

 private:
  // The children in drawing order.
  enum Part {
    kAura,
    kFog,
    kPickup,
    kExplosion,
    kIce,
    kVampirism,
    kGas,
    kLock,
    kCountdownPlate,
    kCountdown,
    kMaxItems,
    kFeedback,
    kName,
    kPartCount
  };
  static constexpr int kEffectCount = kGas + 1;

  // The effects' settings as a new cell has them (the emitters freshly made or reset).
  void ConfigureEffects();
  // Puts a new child at its part's place among the parts made so far.
  void Place(Part part, eng::Node* node);
  // The effect in the tree, joining it now if it was waiting.
  eng::ParticleSystem* Effect(Part part);
  void Play(Part part);
  void MakeCountdown();
  void MakeMaxItems();
  void MakeFeedback();
  void MakeNameLabel();

  std::array<eng::Node*, kPartCount> _placed{};
  // Every effect, in the tree or not; the waiting ones are owned here.
  std::array<eng::ParticleSystem*, kEffectCount> _effects{};
  std::array<std::unique_ptr<eng::ParticleSystem>, kEffectCount> _waiting;
  // The effects that joined the tree since Awake or the last Renew (the others are
  // still as those left them).
  std::array<bool, kEffectCount> _shown{};

  eng::Label* _nameLabel = nullptr;
  eng::Label* _countdownLabel = nullptr;
  eng::Image* _countdownPlate = nullptr;
  eng::Image* _lockIcon = nullptr;
  eng::Node* _maxItems = nullptr;
  FloatingFeedback* _feedback = nullptr;
  bool _lockEmphasis = false;
};
