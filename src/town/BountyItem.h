#pragma once
// One enemy kind at the bounty hunter: dark until the kind is first killed,
// then its picture and kill count; yellow with a spinning back when a bounty
// is ready, with the reward, or with a lock while the hunter's level is too low.

#include "data/Identifiers.h"
#include "town/BountyProgress.h"
#include <optional>

#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"

namespace eng {
class Image;
class Label;
class ParticleSystem;
}  // namespace eng
class BountyData;
class EnemyDataRecord;
class BountyBoard;

class BountyItem : public eng::Button {
 public:
  using EBountyState = BountyProgress::EBountyState;
  static constexpr float kSpinStepDegrees = -3.0f;
  static constexpr float kSpinStepSeconds = 0.1f;
  static constexpr float kSize = 148.0f;
  static constexpr const char* kCannotCollectTitle = "Cannot collect this bounty";
  static constexpr const char* kNotEnoughText = "Defeat more of this type of enemy to collect your bounty!";
  static constexpr const char* kLockedByLevelText =
      "Your bounty is ready to collect, but the building level is too low.\nLevel up this building to be able to "
      "collect your reward!";

  BountyItem(BountyBoard* hunter, EnemyDataIdentifier id);
  ~BountyItem() override;

  void Setup(EnemyDataIdentifier id);
  void OnCollectBountyButtonPressed();

  EnemyDataIdentifier BountyId() const { return _bountyId; }
  const EnemyDataRecord* Enemy() const;
  const BountyData* Data() const;
  bool CanReveal() const { return Data() != nullptr; }
  int CurrentTarget() const;
  int CoinsReward() const;
  bool LockedByBountyCount() const;
  bool LockedByLevel() const;
  EBountyState State() const { return _bountyState; }
  bool IsSpinning() const { return _tween.IsActive(); }

  eng::Image* Background() const { return _bg; }
  eng::Image* BountyImage() const { return _bountyImage; }
  eng::Image* RotatingBackground() const { return _rotatingBG; }
  eng::Node* CountBadge() const { return _bountyCountBg; }
  eng::Label* CountLabel() const { return _bountyCountLabel; }
  eng::Node* CollectMark() const { return _collect; }
  eng::Label* RewardLabel() const { return _collectCoinsCountLabel; }
  eng::Node* LockMark() const { return _lock; }
  eng::ParticleSystem* CollectParticle() const { return _collectParticle; }

 private:
  void Collect();
  // The rules for this kind now; nullopt without an enemy record.
  std::optional<BountyProgress> Progress() const;

  EnemyDataIdentifier _bountyId = EnemyDataIdentifier::None;
  BountyBoard* _hunter = nullptr;
  EBountyState _bountyState = EBountyState::NotEnoughBounties;
  eng::Tween _tween;
  eng::Image* _bg = nullptr;
  eng::Image* _rotatingBG = nullptr;
  eng::Image* _frame = nullptr;
  eng::Image* _bountyImage = nullptr;
  eng::Image* _bountyCountBg = nullptr;
  eng::Label* _bountyCountLabel = nullptr;
  eng::Image* _collect = nullptr;
  eng::Label* _collectCoinsCountLabel = nullptr;
  eng::Image* _lock = nullptr;
  eng::ParticleSystem* _collectParticle = nullptr;
};
