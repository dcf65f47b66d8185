#pragma once
// Holds one model per designer table and loads each on first use. The game
// only reads the properties; the other operations serve tools and tests.

#include <cstdint>
#include <functional>
#include <string>

#include "data/DatasheetType.h"
#include "data/Models.h"
#include "data/RecordLookup.h"

class ModelManager {
 public:
  // The loaded model, loading it now if needed; nullptr while the asset is
  // missing or unreadable (the next read tries again).
  static const ::DungeonDataModel* DungeonDataModel();
  static const ::EnemyDataModel* EnemyDataModel();
  static const ::TalentsDataModel* TalentsDataModel();
  static const ::TownItemsDataModel* TownItemsDataModel();
  static const ::EnemySkillsDataModel* EnemySkillsDataModel();
  static const ::TriviaDataModel* TriviaDataModel();
  static const ::TreasureDataModel* TreasureDataModel();
  static const ::ScrollDataModel* ScrollDataModel();
  static const ::TipsDataModel* TipsDataModel();
  static const ::DepthEventDataModel* DepthEventDataModel();
  static const ::LayoutDataModel* LayoutDataModel();

  // The model of record type R, loaded on first use.
  template <class R>
  static const TableModel<R>* ModelOf();

  static void Initialize(DatasheetType datasheetType);
  // `callback(loaded)` runs on the frame thread once the table is there, or
  // with false when the load is cancelled or finds no usable asset.
  static void InitializeAsync(DatasheetType datasheetType, std::function<void(bool)> callback);
  static void Unload(DatasheetType datasheetType);
  static void InitializeAll();

  static bool IsLoaded(DatasheetType datasheetType);
  static bool IsLoadPending(DatasheetType datasheetType);
  // Grows with every unload: a cached cross-reference taken before the last
  // unload may point into a released table and is looked up again.
  static std::uint64_t UnloadCount();

  // Folder of the table assets, relative to the assets folder ("data").
  static void SetTableFolder(std::string folder);
  static const std::string& TableFolder();
  // Path of one table's asset relative to the assets folder.
  static std::string AssetPath(DatasheetType datasheetType);

  // Releases every table and forgets pending loads without calling them back.
  static void Reset();
};
