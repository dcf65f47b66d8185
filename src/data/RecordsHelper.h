#pragma once
// The queries the game runs over the designer tables. Lists follow the
// identifier enumeration in value order (not the rows' order in the asset);
// an identifier without a row adds a nullptr entry. Each call gives a new
// list of the tables' own shared records.

#include <string_view>
#include <vector>

#include "data/Models.h"
#include "data/TownItemsRoot.h"

class RecordsHelper {
 public:
  static std::vector<const DungeonDataRecord*> GetAllDungeons();
  // The first dungeon record whose identifier is named `identifierName`, or nullptr.
  static const DungeonDataRecord* GetDungeon(std::string_view identifierName);
  static std::vector<const EnemyDataRecord*> GetAllEnemies();
  // Only enemies whose Dungeon resolves to the record of `dungeon`.
  static std::vector<const EnemyDataRecord*> GetAllEnemies(DungeonDataIdentifier dungeon);
  static std::vector<const EnemySkillsDataRecord*> GetAllEnemySkills();
  static std::vector<const TalentsDataRecord*> GetAllTalents();
  static std::vector<const TownItemsDataRecord*> GetAllTownItems();
  // The shop record of family `root` whose BuildingLevel is `level`, or nullptr.
  static const TownItemsDataRecord* GetTownItem(TownItemsRoot root, int level);
  static std::vector<const TriviaDataRecord*> GetAllTrivias();
  static std::vector<const ScrollDataRecord*> GetAllScrolls();
  static std::vector<const TipsDataRecord*> GetAllTips();
  static std::vector<const DepthEventDataRecord*> GetAllDepthEvents();
  static std::vector<const LayoutDataRecord*> GetAllDungeonLayouts();

  // The family a shop record belongs to: the TownItemsRoot its identifier's name begins with.
  static bool BelongsTo(TownItemsDataIdentifier identifier, TownItemsRoot root);
};
