#pragma once
// The dungeon catalogue: which dungeon the player is in, where its boss lives,
// which layout a floor uses and which enemies roam a depth. It keeps no state of
// its own (everything comes from the save data and the tables), so its queries
// are static and need no scene object.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "state/DungeonTypes.h"

class DungeonDataRecord;
class EnemyDataRecord;
class LayoutDataRecord;

class Dungeons {
 public:
  using DungeonType = DungeonTypes::DungeonType;

  // The boss's PopulateFromDepth; 0 when the current dungeon or its boss is missing.
  static int CurrentBossDepth();
  // First dungeon record whose identifier name equals the current dungeon type's name.
  static const DungeonDataRecord* GetCurrentDungeon();
  static std::string GetNameOfDungeonType(DungeonType type);
  // Non-boss (unless includeBoss) enemies of a dungeon that may appear at a depth,
  // in identifier order. No dungeon: the current one; no depth: the current depth.
  static std::vector<const EnemyDataRecord*> GetDungeonEnemiesForDepth(
      bool includeBoss, std::optional<std::string_view> dungeonId = std::nullopt,
      std::optional<int> depth = std::nullopt);
  // The layout of the floor being built: the dungeon's boss layout on the boss
  // depth, otherwise one of the ordinary layouts (positions 5 and up).
  static const LayoutDataRecord* PickLayout();
  static std::string GetCurrentDungeonBossLayoutId();
  static DungeonDataIdentifier ConvertToIdentifier(DungeonType type);
  // The current dungeon type from the save data (TheHauntedHouse without one).
  static DungeonType CurrentDungeonType();
};
