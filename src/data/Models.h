#pragma once

#include "data/DepthEventDataRecord.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "data/LayoutDataRecord.h"
#include "data/ScrollDataRecord.h"
#include "data/TableModel.h"
#include "data/TalentsDataRecord.h"
#include "data/TipsDataRecord.h"
#include "data/TownItemsDataRecord.h"
#include "data/TreasureDataRecord.h"
#include "data/TriviaDataRecord.h"

using DungeonDataModel = TableModel<DungeonDataRecord>;
using EnemyDataModel = TableModel<EnemyDataRecord>;
using TalentsDataModel = TableModel<TalentsDataRecord>;
using TownItemsDataModel = TableModel<TownItemsDataRecord>;
using EnemySkillsDataModel = TableModel<EnemySkillsDataRecord>;
using TriviaDataModel = TableModel<TriviaDataRecord>;
using TreasureDataModel = TableModel<TreasureDataRecord>;
using ScrollDataModel = TableModel<ScrollDataRecord>;
using TipsDataModel = TableModel<TipsDataRecord>;
using DepthEventDataModel = TableModel<DepthEventDataRecord>;
using LayoutDataModel = TableModel<LayoutDataRecord>;
