// Checks the shipped designer tables against what the game's rules expect of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "data/CsvCells.h"
#include "data/CsvReader.h"
#include "data/ModelManager.h"
#include "data/RecordsHelper.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace {

// Cells are numbered row by row from 0 to 39: cell 7 is row 1, column 2.
constexpr int kColumns = 5;
constexpr int kRows = 8;
constexpr int kCells = kColumns * kRows;

// Points the loader at the shipped assets for the length of a test. The models are reset before
// and after, so a table loaded from one folder is not carried over to the other.
class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    ModelManager::Reset();
    eng::App::SetAssetsFolder(GH_TEST_ASSETS);
  }
  void TearDown() override {
    ModelManager::Reset();
    eng::App::SetAssetsFolder(previous_);
  }
  // Initialised when the fixture is built, before SetUp changes the folder, so it still holds the
  // old one.
  std::string previous_ = eng::App::AssetsFolder();
};

// Every identifier but None has exactly one row, and the asset loads without a fault.
template <class R>
void ExpectOneRowPerIdentifier() {
  using Id = typename R::IdentifierType;
  // The capture has to exist before ModelOf, because loading the table is what writes the errors
  // looked for below.
  eng::LogCapture log;
  const TableModel<R>* model = ModelManager::ModelOf<R>();
  const std::string sheet(EnumName(R::Sheet));
  ASSERT_NE(model, nullptr) << sheet << " does not load";
  for (const auto& entry : log.Entries()) {
    EXPECT_NE(entry.level, eng::LogLevel::Error) << entry.text;
  }
  for (const auto& [id, name] : EnumEntriesOf<Id>()) {
    if (id == Id::None) continue;
    // Counting, instead of stopping at the first match, finds duplicates as well as missing rows.
    // The id = id copy is there because a structured binding cannot be captured directly before
    // C++20.
    const auto rows = std::count_if(model->Records().begin(), model->Records().end(),
                                    [id = id](const R& r) { return r.Identifier() == id; });
    EXPECT_EQ(rows, 1) << sheet << ": " << name;
  }
}

TEST_F(Content, EveryIdentifierHasExactlyOneRow) {
  ExpectOneRowPerIdentifier<DungeonDataRecord>();
  ExpectOneRowPerIdentifier<EnemyDataRecord>();
  ExpectOneRowPerIdentifier<TalentsDataRecord>();
  ExpectOneRowPerIdentifier<TownItemsDataRecord>();
  ExpectOneRowPerIdentifier<EnemySkillsDataRecord>();
  ExpectOneRowPerIdentifier<TriviaDataRecord>();
  ExpectOneRowPerIdentifier<TreasureDataRecord>();
  ExpectOneRowPerIdentifier<ScrollDataRecord>();
  ExpectOneRowPerIdentifier<TipsDataRecord>();
  ExpectOneRowPerIdentifier<DepthEventDataRecord>();
  ExpectOneRowPerIdentifier<LayoutDataRecord>();
}

TEST_F(Content, EachDungeonsBossIsABossOfThatDungeon) {
  for (const DungeonDataRecord* dungeon : RecordsHelper::GetAllDungeons()) {
    ASSERT_NE(dungeon, nullptr);
    const std::string name(EnumName(dungeon->Identifier()));
    const EnemyDataRecord* boss = dungeon->Boss();
    ASSERT_NE(boss, nullptr) << name << " has no boss row";
    EXPECT_TRUE(boss->IsBoss()) << name;
    ASSERT_NE(boss->Dungeon(), nullptr) << name;
    // Checks the link in both directions: the dungeon names a boss, and that boss's row must name
    // the same dungeon.
    EXPECT_EQ(boss->Dungeon()->Identifier(), dungeon->Identifier()) << name;
    EXPECT_GE(boss->PopulateFromDepth(), 2) << name << ": the boss floor cannot be the entrance floor";
  }
}

TEST_F(Content, EveryShopFamilyHasARecordForEachBuildingLevel) {
  for (const auto& [root, family] : EnumEntriesOf<TownItemsRoot>()) {
    std::set<int> levels;
    std::set<TownBuildingType> buildings;
    for (const TownItemsDataRecord* item : RecordsHelper::GetAllTownItems()) {
      // Null entries are passed over, so a gap in the list shows up as a missing level below.
      if (!item || !RecordsHelper::BelongsTo(item->Identifier(), root)) continue;
      levels.insert(item->BuildingLevel());
      buildings.insert(item->Building());
    }
    // Comparing whole sets catches a missing level and one outside 1 to 5. Two records for the
    // same level would fall together here.
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5})) << family;
    EXPECT_EQ(buildings.size(), 1u) << family << " is sold by more than one building";
    for (int level = 1; level <= 5; ++level) {
      const TownItemsDataRecord* item = RecordsHelper::GetTownItem(root, level);
      ASSERT_NE(item, nullptr) << family << " level " << level;
      // Names count from 0 and levels from 1, so the record for level 1 ends in 0 and the one for
      // level 5 in 4.
      EXPECT_EQ(EnumName(item->Identifier()), std::string(family) + std::to_string(level - 1))
          << family << " level " << level << " should be numbered " << level - 1;
    }
  }
}

TEST_F(Content, TalentsFormFiveTiersOfThree) {
  const auto talents = RecordsHelper::GetAllTalents();
  ASSERT_EQ(talents.size(), 15u);
  for (std::size_t i = 0; i < talents.size(); ++i) {
    ASSERT_NE(talents[i], nullptr) << "Talent" << i;
    // The position decides the tier: 0 to 2 give 1, 3 to 5 give 2, and 12 to 14 give 5. Reordering
    // the rows would break this even with the right number per tier.
    EXPECT_EQ(talents[i]->Level(), static_cast<int>(i / 3 + 1)) << "Talent" << i;
  }
}

TEST_F(Content, EveryTriviaOffersSixOptionsAndTheRightAnswer) {
  for (const TriviaDataRecord* trivia : RecordsHelper::GetAllTrivias()) {
    ASSERT_NE(trivia, nullptr);
    const std::string name(EnumName(trivia->Identifier()));
    EXPECT_GE(trivia->Options().size(), 6u) << name;
    // The index counts from 0, so with six options 5 is the last valid value.
    EXPECT_GE(trivia->CorrectOptionIndex(), 0) << name;
    EXPECT_LT(trivia->CorrectOptionIndex(), static_cast<int>(trivia->Options().size())) << name;
    for (const auto& option : trivia->Options()) EXPECT_FALSE(option.empty()) << name;
  }
}

TEST_F(Content, EveryLayoutIsAPlayableBoard) {
  for (const LayoutDataRecord* layout : RecordsHelper::GetAllDungeonLayouts()) {
    ASSERT_NE(layout, nullptr);
    const std::string name(EnumName(layout->Identifier()));
    std::vector<bool> wall(kCells, false);
    for (int cell : layout->WallCells()) {
      // Must stop the test instead of just noting the failure, since the next line indexes with
      // the cell and a bad one would reach outside the vector.
      ASSERT_TRUE(cell >= 0 && cell < kCells) << name << ": wall " << cell;
      wall[static_cast<std::size_t>(cell)] = true;
    }
    const std::vector<int> special = {layout->EntranceTile(), layout->ExitTileOne(), layout->ExitTileTwo(),
                                      layout->BossTile()};
    for (int cell : special) {
      ASSERT_TRUE(cell >= 0 && cell < kCells) << name << ": cell " << cell;
      EXPECT_FALSE(wall[static_cast<std::size_t>(cell)]) << name << ": cell " << cell << " is a wall";
    }
    // A set drops duplicates: if the boss stood on one of the stairs, it would hold 3 cells
    // against 4 in the list.
    EXPECT_EQ(std::set<int>(special.begin(), special.end()).size(), special.size())
        << name << ": entrance, stairs and boss cells must differ";

    // Revealing opens orthogonal neighbours, so every open cell must be reachable from the entrance.
    std::vector<bool> seen(kCells, false);
    std::queue<int> open;
    open.push(layout->EntranceTile());
    // Cells are marked when they are queued, not when they are taken out, so a cell with two open
    // neighbours is not queued twice.
    seen[static_cast<std::size_t>(layout->EntranceTile())] = true;
    while (!open.empty()) {
      const int cell = open.front();
      open.pop();
      const int row = cell / kColumns, column = cell % kColumns;
      const int next[4][2] = {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
      for (const auto& [r, c] : next) {
        // Row and column are checked apart because the cell number alone would wrap: right of cell
        // 4 comes 5, which is the start of the next row and no neighbour.
        if (r < 0 || r >= kRows || c < 0 || c >= kColumns) continue;
        const auto n = static_cast<std::size_t>(r * kColumns + c);
        if (wall[n] || seen[n]) continue;
        seen[n] = true;
        open.push(static_cast<int>(n));
      }
    }
    // Walls are exempt. An open pocket closed off by walls fails here, with its cell number in the
    // message.
    for (int cell = 0; cell < kCells; ++cell) {
      const auto c = static_cast<std::size_t>(cell);
      EXPECT_TRUE(wall[c] || seen[c]) << name << ": cell " << cell << " cannot be reached";
    }
  }
}

TEST_F(Content, EnemyStatsHoldFiveDifficulties) {
  auto text = eng::Files::ReadAll(std::string(GH_TEST_ASSETS) + "/data/EnemyStatsSO.csv");
  ASSERT_TRUE(text) << "EnemyStatsSO.csv is missing";
  std::string error;
  // The sheet is parsed directly, so the header and the raw cells can be checked as they stand in
  // the file.
  auto rows = CsvReader::Parse(*text, &error);
  ASSERT_TRUE(rows) << error;
  ASSERT_FALSE(rows->empty());
  const std::vector<std::string> header = {"Difficulty",
                                           "lifeDifficultyModifier",
                                           "defenseDifficultyModifier",
                                           "attackDifficultyModifier",
                                           "lootDifficultyModifier",
                                           "bossLootDifficultyModifier"};
  EXPECT_EQ((*rows)[0].cells, header);
  // Five difficulties and the header line make six rows.
  ASSERT_EQ(rows->size(), 6u) << "one row per difficulty 1 to 5";
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const auto& cells = (*rows)[r].cells;
    // Has to stop the test on a short row, as the reads below go up to cell 5.
    ASSERT_EQ(cells.size(), header.size()) << "line " << (*rows)[r].line;
    std::string why;
    int value = 0;
    float factor = 0;
    // The first cell must equal the row's position, so the difficulties have to run 1 to 5 in
    // order, without gaps.
    EXPECT_TRUE(CsvCells::ReadInt(cells[0], value, why) && value == static_cast<int>(r)) << "line " << r + 1;
    // The life, defence and attack modifiers must be whole numbers, so 1.5 would not do there; the
    // two loot modifiers may have fractions.
    for (std::size_t c = 1; c <= 3; ++c) EXPECT_TRUE(CsvCells::ReadInt(cells[c], value, why)) << why;
    for (std::size_t c = 4; c <= 5; ++c) EXPECT_TRUE(CsvCells::ReadFloat(cells[c], factor, why)) << why;
  }
}

}  // namespace
