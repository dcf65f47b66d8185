/*
 * Numbers the designer tables and pairs each number with its name, so that a record class can
 * state its table through its Sheet constant.
 */
#pragma once
#include "data/EnumNames.h"

// One enumerator per designer table; the name is also the asset's file name.
enum class DatasheetType : int {
  // Numbering starts at 1, so a zero value matches no table.
  DungeonData = 1,
  EnemyData = 2,
  TalentsData = 3,
  TownItemsData = 4,
  EnemySkillsData = 5,
  TriviaData = 6,
  TreasureData = 7,
  ScrollData = 8,
  TipsData = 9,
  DepthEventData = 10,
  LayoutData = 11,
};

template <>
struct EnumNameTable<DatasheetType> {
  // The size must equal the number of pairs: too small fails to compile, too large leaves blank
  // entries that match an empty name.
  static constexpr EnumEntries<DatasheetType, 11> entries{{
      {DatasheetType::DungeonData, "DungeonData"},
      {DatasheetType::EnemyData, "EnemyData"},
      {DatasheetType::TalentsData, "TalentsData"},
      {DatasheetType::TownItemsData, "TownItemsData"},
      {DatasheetType::EnemySkillsData, "EnemySkillsData"},
      {DatasheetType::TriviaData, "TriviaData"},
      {DatasheetType::TreasureData, "TreasureData"},
      {DatasheetType::ScrollData, "ScrollData"},
      {DatasheetType::TipsData, "TipsData"},
      {DatasheetType::DepthEventData, "DepthEventData"},
      {DatasheetType::LayoutData, "LayoutData"},
  }};
};
