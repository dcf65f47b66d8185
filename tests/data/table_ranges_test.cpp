// The loader refuses values the rules cannot work with, in the same message
// shape as syntax faults, and reads the wall code exactly as the layout
// checker does.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/CsvCells.h"
#include "data/TableLoader.h"
#include "engine/core/Log.h"

namespace {

// The loader's messages give the column number as well as its name, so the order here matters:
// MaxEnemiesPerFloor comes second and is reported as column 2.
const std::string kDungeonHeader =
    "Identifier,MaxEnemiesPerFloor,MaxTreasuresPerFloor,MaxScrollsPerFloor,MaxQuestsPerFloor,DungeonMultiplier,NameEn,"
    "Boss,DepthEventChances,EntranceQuote\n";
const std::string kEnemyHeader =
    "Identifier,MinHealth,MaxHealth,MinAttack,MaxAttack,MinDefense,MaxDefense,ChanceToDamageDefense,ChanceToCrit,"
    "DamageToDefense,Dungeon,PopulateFromDepth,IsBoss,Skill,SkillStack,Type,NameEn,QuoteEn,QuoteByEn,CountToReach1,"
    "CountToReach2,CountToReach3,CountToReach4,CountToReach5,BaseReward,BaseLoot\n";
const std::string kLayoutHeader = "Identifier,Layout,EntranceTile,ExitTileOne,ExitTileTwo,BossTile\n";

// Each argument fills two neighbouring cells and must hold its own comma. With health "4,7" and
// chances "3,5" the row gets MinHealth 4, MaxHealth 7, ChanceToDamageDefense 3 and ChanceToCrit 5.
// A single number would leave the row one cell short of the header.
std::string Enemy(const std::string& health, const std::string& chances) {
  return "Rat," + health + ",2,4,0,1," + chances + ",1,TheHauntedHouse,1,false,Bleed,1,Animal,Rat,q,b,10,30,60,120,250,3,2\n";
}

template <class R>
std::size_t Loaded(const std::string& file, const std::string& text) {
  // A table refused as a whole (null) and a table whose rows were all skipped both count as 0. The
  // callers tell them apart by the logged message.
  auto model = TableLoader::Load<R>(file, text);
  return model ? model->Records().size() : 0;
}

TEST(TableRanges, OutOfRangeValuesSkipTheRowWithFileLineAndColumn) {
  struct Case {
    const char* what;
    std::function<std::size_t()> load;
    std::string message;
  };
  const Case cases[] = {
      {"a negative quota",
       [] { return Loaded<DungeonDataRecord>("DungeonData.csv", kDungeonHeader + "TheCaves,-1,6,2,1,3,C,SpiderQueen,25,q\n"); },
       "DungeonData.csv:2: column 2 (MaxEnemiesPerFloor): -1 is outside 0 to 40; row skipped"},
      {"a chance above 100",
       [] { return Loaded<DungeonDataRecord>("DungeonData.csv", kDungeonHeader + "TheCaves,8,6,2,1,3,C,SpiderQueen,101,q\n"); },
       "DungeonData.csv:2: column 9 (DepthEventChances): 101 is outside 0 to 100; row skipped"},
      {"a multiplier out of any sane range",
       [] { return Loaded<DungeonDataRecord>("DungeonData.csv", kDungeonHeader + "TheCaves,8,6,2,1,2000000000,C,SpiderQueen,1,q\n"); },
       "DungeonData.csv:2: column 6 (DungeonMultiplier): 2000000000 is outside 0 to 1000; row skipped"},
      {"a critical chance above 100",
       [] { return Loaded<EnemyDataRecord>("EnemyData.csv", kEnemyHeader + Enemy("4,7", "3,150")); },
       "EnemyData.csv:2: column 9 (ChanceToCrit): 150 is outside 0 to 100; row skipped"},
      {"a minimum above its maximum",
       [] { return Loaded<EnemyDataRecord>("EnemyData.csv", kEnemyHeader + Enemy("9,7", "3,5")); },
       "EnemyData.csv:2: column 2 (MinHealth): MinHealth 9 is above MaxHealth 7; row skipped"},
      {"an entrance off the board",
       [] { return Loaded<LayoutDataRecord>("LayoutData.csv", kLayoutHeader + "L_0,0 4,40,35,39,37\n"); },
       "LayoutData.csv:2: column 3 (EntranceTile): 40 is outside 0 to 39; row skipped"},
      {"a wall off the board",
       [] { return Loaded<LayoutDataRecord>("LayoutData.csv", kLayoutHeader + "L_0,0 4 40,2,35,39,37\n"); },
       "LayoutData.csv:2: column 2 (Layout): wall 40 is outside 0 to 39; row skipped"},
      {"a treasure range upside down",
       [] {
         return Loaded<TreasureDataRecord>("TreasureData.csv",
                                           "Identifier,NameEn,ConvertsInCoins,ValueInCoins,QuantityAsRewardMin,"
                                           "QuantityAsRewardMax\nCoin,Coin,true,4,7,3\n");
       },
       "TreasureData.csv:2: column 5 (QuantityAsRewardMin): QuantityAsRewardMin 7 is above QuantityAsRewardMax 3; row skipped"},
      {"a trivia answer past its options",
       [] {
         // The options cell splits at the bars into three options with indices 0 to 2, so 3 is the
         // first index that is out of range.
         return Loaded<TriviaDataRecord>("TriviaData.csv",
                                         "Identifier,TriviaQuestion,Options,CorrectOptionIndex\nTrivia_0,Q?,a | b | c,3\n");
       },
       "TriviaData.csv:2: column 4 (CorrectOptionIndex): 3 is not one of the 3 options (counted from 0); row skipped"},
      {"a discount above 100",
       [] {
         return Loaded<TownItemsDataRecord>(
             "TownItemsData.csv",
             "Identifier,NameEn,ItemDescription,Building,BasePrice,BuildingLevel,Discount,Power,MaxCarry\n"
             "Potion0,P,d,Alchemist,30,1,120,20,3\n");
       },
       "TownItemsData.csv:2: column 7 (Discount): 120 is outside 0 to 100; row skipped"},
      {"a quoting fault, in the same shape",
       [] { return Loaded<TipsDataRecord>("TipsData.csv", "Identifier,TipEn\nTip_0,\"never closed\n"); },
       "TipsData.csv:2: column 2: quoted cell is never closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case keeps a message logged by an earlier case from satisfying this
    // one.
    eng::LogCapture log;
    EXPECT_EQ(c.load(), 0u);
    // On failure this prints the first captured entry, or nothing when the log is empty, since
    // indexing an empty list is not allowed.
    EXPECT_TRUE(log.Contains(c.message, eng::LogLevel::Error)) << (log.Entries().empty() ? "" : log.Entries()[0].text);
  }
  // The sound rows load.
  EXPECT_EQ(Loaded<EnemyDataRecord>("EnemyData.csv", kEnemyHeader + Enemy("4,7", "0,100")), 1u);
  // The board's first and last cells, 0 and 39, are valid walls. The layout cell is quoted because
  // its walls are separated by commas.
  EXPECT_EQ(Loaded<LayoutDataRecord>("LayoutData.csv", kLayoutHeader + "L_0,\"0,4,39\",0,35,39,37\n"), 1u);
}

// Rows a designer might write, and some no designer should; the checker and
// the loader must read every one the same way.
const char* const kTrickyLayoutRows[] = {
    "L_0,0 4 11 13,2,35,39,37",
    "L_1,\"3,4,15\",0,35,39,32",
    "L_2,  7  ,0,35,39,32",
    "L_3,-3,0,35,39,32",
    "L_4,3-4;5|6,0,35,39,32",
    "L_5,a12b13c,0,35,39,32",
    "L_6,0012 0007,0,35,39,32",
    "L_7,\xd9\xa3 8,0,35,39,32",  // an Arabic-Indic three separates like any letter
    "L_8,40,0,35,39,32",
    "L_9,99999999999999999999,0,35,39,32",
    "L_10,3 3,0,35,39,32",
    "L_11,,0,35,39,32",
    "L_12,1.5,0,35,39,32",
    "L_13,3\t4,0,35,39,32",
    "L_14,5,+1,35,39,32",
    "L_15,5, 2 ,35,39,32",
    "L_16,5,-1,35,39,32",
    "L_17,5,1.0,35,39,32",
    "L_18,5,0,35,39",
    "L_19,5,99999999999,35,39,32",
};

// Gives the same rows to both readers and compares one verdict per identifier. The checker reads
// them from a temporary file and prints its verdicts; the loader gets the text directly. A verdict
// is "ok" followed by the wall numbers, or "error", and a row the loader left out counts as
// "error".
TEST(TableRanges, TheLayoutCheckerAndTheLoaderReadTheWallCodeAlike) {
  const std::filesystem::path checker = std::filesystem::path(GH_TEST_ASSETS).parent_path() / "tools" / "check_layouts.py";
  // Without an interpreter there is nothing to compare with, so the test is skipped instead of
  // failed.
  if (std::system("python3 -c 'import sys' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  // The process id in the name keeps test processes running side by side from writing to the same
  // file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("gh_layouts_" + std::to_string(::getpid()) + ".csv");
  std::string text = kLayoutHeader;
  for (const char* row : kTrickyLayoutRows) text += std::string(row) + "\n";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // checker opens it. Binary mode keeps the bytes as written, including the non-ASCII digit in
  // L_7.
  std::ofstream(file, std::ios::binary) << text;

  std::map<std::string, std::string> checked;
  const std::string command = "python3 '" + checker.string() + "' --walls '" + file.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::array<char, 512> buffer{};
  // Each output line is an identifier, a space and a verdict: "L_1 ok 3 4 15" is stored as "ok 3 4
  // 15" under "L_1".
  while (std::fgets(buffer.data(), buffer.size(), pipe)) {
    std::string line(buffer.data());
    if (!line.empty() && line.back() == '\n') line.pop_back();
    const auto space = line.find(' ');
    std::string verdict = line.substr(space + 1);
    // The checker's reason is cut off, because the loader's side of the comparison knows only that
    // the row is absent.
    if (verdict.rfind("error", 0) == 0) verdict = "error";
    checked[line.substr(0, space)] = verdict;
  }
  // pclose waits for the checker and returns its exit status. In this mode it must be 0 even
  // though some of the rows are errors.
  ASSERT_EQ(::pclose(pipe), 0);
  std::filesystem::remove(file);

  std::map<std::string, std::string> loaded;
  {
    eng::LogCapture quiet;
    auto model = TableLoader::Load<LayoutDataRecord>("LayoutData.csv", text);
    // Refused rows do not void the table: the model must exist and hold the rows that passed.
    ASSERT_NE(model, nullptr);
    for (const auto& record : model->Records()) {
      std::string verdict = "ok";
      // Builds the checker's wording, so the two verdicts compare as strings; a row with no walls
      // stays a bare "ok".
      for (int wall : record.WallCells()) verdict += " " + std::to_string(wall);
      EXPECT_EQ(record.WallCells(), CsvCells::WallCodeIndices(record.Layout())) << "the floor reads what the loader read";
      loaded[std::string(EnumName(record.Identifier()))] = verdict;
    }
  }
  // Without this count, a checker that printed nothing would let the loop below pass with nothing
  // compared. The map is keyed by identifier, so each row in the list needs its own.
  ASSERT_EQ(checked.size(), std::size(kTrickyLayoutRows));
  // The loop runs over the checker's verdicts, which are complete, and not over the loaded rows,
  // so rows the loader refused are compared too.
  for (const auto& [id, verdict] : checked) {
    const auto it = loaded.find(id);
    EXPECT_EQ(it == loaded.end() ? std::string("error") : it->second, verdict) << id;
  }
  // Agreement alone would also pass if both readers made the same mistake, so two results are
  // fixed by value. at() throws if the row did not load, which fails the test as well.
  EXPECT_EQ(loaded.at("L_1"), "ok 3 4 15") << "a comma-separated row loads";
  EXPECT_EQ(loaded.at("L_7"), "ok 8") << "only ASCII digits count";

  // The shipped tables pass the checker as they pass the loader.
  const std::string shipped = "python3 '" + checker.string() + "' '" + std::string(GH_TEST_ASSETS) + "/data' >/dev/null";
  // Given a folder instead of --walls and a file, the checker reports through its exit status
  // alone here, as its normal output is discarded.
  EXPECT_EQ(std::system(shipped.c_str()), 0) << shipped;
}

}  // namespace
