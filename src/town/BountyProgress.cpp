/*
 * Derives one kind's target, reward and state from its enemy record, its BountyData and the
 * hunter's level, computing each answer afresh so that it follows the data it points to.
 */
#include "town/BountyProgress.h"

#include <cstdint>

#include "data/EnemyDataRecord.h"
#include "state/BountyData.h"

BountyProgress::BountyProgress(const EnemyDataRecord& enemy, const BountyData* data, int hunterLevel)
    : _enemy(enemy), _data(data), _hunterLevel(hunterLevel) {}

int BountyProgress::TargetFor(const EnemyDataRecord& enemy, int collected) {
  switch (collected) {
    case 0: return enemy.CountToReach1();
    case 1: return enemy.CountToReach2();
    case 2: return enemy.CountToReach3();
    case 3: return enemy.CountToReach4();
    case 4: return enemy.CountToReach5();
    // A negative count falls back to the first target; five or more gets kTargetAfterLast.
    default: return collected < 0 ? enemy.CountToReach1() : kTargetAfterLast;
  }
}

int BountyProgress::CurrentTarget() const { return TargetFor(_enemy, _data != nullptr ? _data->D_CollectedCount : 0); }

int BountyProgress::CoinsReward() const {
  // A hand-edited table must not wrap the reward round to a negative price.
  const std::int64_t reward = static_cast<std::int64_t>(CurrentTarget()) * _enemy.BaseReward();
  return reward > INT32_MAX ? INT32_MAX : static_cast<int>(reward);
}

bool BountyProgress::LockedByBountyCount() const { return _data == nullptr || _data->D_BountyCount < CurrentTarget(); }

// With level 2, one collected leaves the next bounty open and two collected lock it.
bool BountyProgress::LockedByLevel() const { return _data == nullptr || _data->D_CollectedCount >= _hunterLevel; }

BountyProgress::EBountyState BountyProgress::State() const {
  if (!LockedByBountyCount() && !LockedByLevel()) return EBountyState::CanCollect;
  // The count is tested before the level, so a kind short on both, or without data, is
  // NotEnoughBounties.
  if (LockedByBountyCount()) return EBountyState::NotEnoughBounties;
  return EBountyState::CanCollectButLockedByLevel;
}
