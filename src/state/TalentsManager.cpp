#include "state/TalentsManager.h"

#include "state/TownData.h"

namespace {
const TownData* (*g_townData)() = nullptr;
}  // namespace

void TalentsManager::SetTownDataSource(const TownData* (*source)()) { g_townData = source; }

TalentsManager::~TalentsManager() { eng::SingletonSlot<TalentsManager>::Clear(this); }

bool TalentsManager::IsTalentActive(int talentIndex) const {
  const TownData* town = g_townData != nullptr ? g_townData() : nullptr;
  return town != nullptr && IsTalentActiveIn(*town, talentIndex);
}

bool TalentsManager::IsTalentActiveIn(const TownData& town, int talentIndex) {
  // -1 marks an empty tier; it is never a talent.
  if (talentIndex < 0) return false;
  return talentIndex == town.D_TalentLevelOne || talentIndex == town.D_TalentLevelTwo ||
         talentIndex == town.D_TalentLevelThree || talentIndex == town.D_TalentLevelFour ||
         talentIndex == town.D_TalentLevelFive;
}

int TalentsManager::TierOf(int talentIndex) {
  // Three talents to a tier, in table order; the table's Level only gates
  // when a talent may be chosen, so a table edit cannot move a chosen talent.
  if (talentIndex < 0 || talentIndex >= TalentCount) return 0;
  return talentIndex / 3 + 1;
}
