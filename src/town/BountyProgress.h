#pragma once
// The bounty rules for one enemy kind, apart from its tile: five successive
// bounties at rising kill totals, each paying its target times the kind's
// reward, at most as many collected as the hunter's level allows.

class BountyData;
class EnemyDataRecord;

class BountyProgress {
 public:
  enum class EBountyState : int {
    CanCollect = 0,
    CanCollectButLockedByLevel = 1,
    NotEnoughBounties = 2,
  };

  // After the fifth collection no count reaches the target.
  static constexpr int kTargetAfterLast = 9999;

  // `data` may be null (the kind was never killed).
  BountyProgress(const EnemyDataRecord& enemy, const BountyData* data, int hunterLevel);

  // The kill total the next bounty needs, from the number already collected.
  static int TargetFor(const EnemyDataRecord& enemy, int collected);

  bool CanReveal() const { return _data != nullptr; }
  int CurrentTarget() const;
  int CoinsReward() const;
  bool LockedByBountyCount() const;
  bool LockedByLevel() const;
  EBountyState State() const;

 private:
  const EnemyDataRecord& _enemy;
  const BountyData* _data;
  int _hunterLevel;
};
