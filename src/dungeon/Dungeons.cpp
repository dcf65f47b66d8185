/*
 * Answers questions about the current dungeon by combining the saved dungeon type and depth with
 * the data tables. The type leads to a dungeon record, the record to its boss, and the boss's
 * first depth decides whether a floor gets the boss layout or a random ordinary one. Without save
 * data the queries fall back to the first dungeon type and a fixed depth, and missing records come
 * back as null, zero or empty results that callers have to handle.
 */
#include "dungeon/Dungeons.h"

#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/LayoutDataRecord.h"
#include "data/RecordLookup.h"
#include "data/RecordsHelper.h"
#include "engine/core/Random.h"
#include "state/Persistent.h"

Dungeons::DungeonType Dungeons::CurrentDungeonType() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return DungeonType::TheHauntedHouse;
  return persistent->Data().D_Dungeons.D_CurrentDungeonType;
}

const DungeonDataRecord* Dungeons::GetCurrentDungeon() {
  // The record of the dungeon's own identifier (the one its name gives), looked
  // up directly: building a floor asks for it at every cell.
  const DungeonDataIdentifier identifier = ConvertToIdentifier(CurrentDungeonType());
  if (identifier == DungeonDataIdentifier::None) return nullptr;
  return GetRecord(identifier);
}

int Dungeons::CurrentBossDepth() {
  const DungeonDataRecord* dungeon = GetCurrentDungeon();
  // Zero stands for no boss, so PickLayout then treats a floor at depth 1 or deeper as an ordinary
  // one.
  if (dungeon == nullptr) return 0;
  const EnemyDataRecord* boss = dungeon->Boss();
  return boss != nullptr ? boss->PopulateFromDepth() : 0;
}

std::string Dungeons::GetNameOfDungeonType(DungeonType type) {
  const DungeonDataRecord* record = RecordsHelper::GetDungeon(EnumName(type));
  return record != nullptr ? record->NameEn() : std::string();
}

std::vector<const EnemyDataRecord*> Dungeons::GetDungeonEnemiesForDepth(bool includeBoss,
                                                                        std::optional<std::string_view> dungeonId,
                                                                        std::optional<int> depth) {
  // Dungeons are compared by identifier name, so a name that matches no enemy's dungeon gives an
  // empty roster.
  const std::string_view dungeon = dungeonId ? *dungeonId : EnumName(CurrentDungeonType());
  // Stays 0 when no depth is given and there is no save data, whereas PickLayout assumes 1 in that
  // case.
  int atDepth = 0;
  if (depth) {
    atDepth = *depth;
  } else if (Persistent* persistent = Persistent::Instance()) {
    atDepth = persistent->CurrentDepth();
  }
  std::vector<const EnemyDataRecord*> roster;
  for (const EnemyDataRecord* record : RecordsHelper::GetAllEnemies()) {
    if (record == nullptr) continue;
    if (EnumName(record->DungeonIdentifier()) != dungeon) continue;
    // There is no upper limit: at depth 7 an enemy that starts at 3 or 7 is kept and one that
    // starts at 8 is left out.
    if (atDepth < record->PopulateFromDepth()) continue;
    if (record->IsBoss() && !includeBoss) continue;
    roster.push_back(record);
  }
  return roster;
}

std::string Dungeons::GetCurrentDungeonBossLayoutId() {
  switch (CurrentDungeonType()) {
    case DungeonType::TheHauntedHouse: return "L_0";
    case DungeonType::TheCaves: return "L_1";
    case DungeonType::TheVolcano: return "L_2";
    case DungeonType::ThePrisons: return "L_3";
    case DungeonType::TheAbyss: return "L_4";
  }
  return {};
}

const LayoutDataRecord* Dungeons::PickLayout() {
  const auto layouts = RecordsHelper::GetAllDungeonLayouts();
  Persistent* persistent = Persistent::Instance();
  const int depth = persistent != nullptr ? persistent->CurrentDepth() : 1;
  // Only the exact boss depth counts; a deeper floor gets an ordinary layout again.
  if (CurrentBossDepth() == depth) {
    const std::string bossLayout = GetCurrentDungeonBossLayoutId();
    for (const LayoutDataRecord* layout : layouts) {
      if (layout != nullptr && EnumName(layout->Identifier()) == bossLayout) return layout;
    }
    // A missing boss layout is not replaced by an ordinary one, so the caller gets null.
    return nullptr;
  }
  // The first five layouts are the boss floors' and never serve an ordinary floor.
  if (layouts.size() <= 5) return nullptr;
  // With 12 layouts the bounds passed are 5 and 11, the last valid index.
  const int position = eng::Random::Shared().Range(5, static_cast<int>(layouts.size()) - 1);
  return layouts[static_cast<std::size_t>(position)];
}

DungeonDataIdentifier Dungeons::ConvertToIdentifier(DungeonType type) {
  const int value = static_cast<int>(type);
  // Types 0 to 4 become identifiers 1 to 5, so type 2 gives identifier 3. This relies on both
  // enums listing the dungeons in the same order.
  if (value < 0 || value > 4) return DungeonDataIdentifier::None;
  return static_cast<DungeonDataIdentifier>(value + 1);
}
