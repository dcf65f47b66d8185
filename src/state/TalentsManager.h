#pragma once
// Whether a talent is active, from the talents chosen at the wizard. Keeps no
// state: every answer reads the save data at that moment.

#include "engine/scene/Node.h"
#include "engine/scene/SingletonSlot.h"

class TownData;

class TalentsManager : public eng::Node {
 public:
  static constexpr int TalentCount = 15;

  TalentsManager() : eng::Node("TalentsManager") {}
  ~TalentsManager() override;

  static TalentsManager* Instance() { return eng::SingletonSlot<TalentsManager>::Get(); }

  // True when the index is chosen in any of the five tiers.
  bool IsTalentActive(int talentIndex) const;
  // The same rule over given save data, for services that hold it themselves.
  static bool IsTalentActiveIn(const TownData& town, int talentIndex);
  // Wizard level (1 to 5) at which the talent with this index can be chosen:
  // its Level in the talents table, or its fixed tier (three per tier) when the
  // table has no row for it. 0 for an index outside 0 to 14.
  static int TierOf(int talentIndex);

  // Where IsTalentActive finds the save data's town (nullptr: no save data). The game state
  // names it when it is made, so the talents do not include the game state.
  static void SetTownDataSource(const TownData* (*source)());

 protected:
  void Awake() override { eng::SingletonSlot<TalentsManager>::Set(this); }
};
