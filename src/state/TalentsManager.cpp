#include "state/TalentsManager.h"

#include "data/RecordsHelper.h"
#include "state/Persistent.h"
#include "state/TownData.h"

TalentsManager::~TalentsManager() { eng::SingletonSlot<TalentsManager>::Clear(this); }

bool TalentsManager::IsTalentActive(int talentIndex) const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && IsTalentActiveIn(persistent->Data().D_Town, talentIndex);
}

bool TalentsManager::IsTalentActiveIn(const TownData& town, int talentIndex) {
  // -1 marks an empty tier; it is never a talent.
  if (talentIndex < 0) return false;
  return talentIndex == town.D_TalentLevelOne || talentIndex == town.D_TalentLevelTwo ||
         talentIndex == town.D_TalentLevelThree || talentIndex == town.D_TalentLevelFour ||
         talentIndex == town.D_TalentLevelFive;
}

int TalentsManager::TierOf(int talentIndex) {
  if (talentIndex < 0 || talentIndex >= TalentCount) return 0;
  const auto talents = RecordsHelper::GetAllTalents();
  if (static_cast<std::size_t>(talentIndex) < talents.size() && talents[static_cast<std::size_t>(talentIndex)]) {
    return talents[static_cast<std::size_t>(talentIndex)]->Level();
  }
  return talentIndex / 3 + 1;
}
