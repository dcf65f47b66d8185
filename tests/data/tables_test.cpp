/*
 * Exercises the game's data tables from CSV file to typed record, using small fixture files
 * instead of the shipped ones. GetRecord and the RecordsHelper lists go through ModelManager,
 * which loads a table when it is first needed and keeps it until Unload or Reset. That state is
 * shared by the whole process, so the fixture class resets it around each test and puts the assets
 * folder back. The tests follow a table's life in turn: first read, references between tables,
 * lists and searches, immediate and background loading, and faulty files. Many of them check the
 * captured log as well as the result.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/ModelManager.h"
#include "data/RecordsHelper.h"
#include "data/TableLoader.h"
#include "engine/core/App.h"
#include "engine/core/AssetStore.h"
#include "engine/core/MainThread.h"
#include "engine/core/Log.h"

namespace {

// Taken from the path of this source file, so the fixtures folder must stay beside it and be there
// when the tests run.
const std::string kFixtures = (std::filesystem::path(__FILE__).parent_path() / "fixtures").string();

// Every case starts with no table loaded, reading the small fixture tables.
class Tables : public ::testing::Test {
 protected:
  void SetUp() override { UseAssets(kFixtures); }
  void TearDown() override {
    ModelManager::Reset();
    eng::App::SetAssetsFolder(previous_);
  }
  void UseAssets(const std::string& folder) {
    // Tables already loaded would go on serving rows from the old folder, so they are dropped
    // whenever the folder changes.
    ModelManager::Reset();
    eng::App::SetAssetsFolder(folder);
  }
  // Read while the fixture is constructed, before SetUp changes the folder; reading it any later
  // would save the fixture path.
  std::string previous_ = eng::App::AssetsFolder();
  eng::LogCapture log_;
};

// A null record becomes "(none)" and keeps its place, so a test can see where a list has gaps.
template <class R>
std::vector<std::string> NamesOf(const std::vector<const R*>& records) {
  std::vector<std::string> names;
  for (const R* r : records) names.push_back(r ? std::string(EnumName(r->Identifier())) : "(none)");
  return names;
}

TEST_F(Tables, PropertiesLoadOnFirstReadAndKeepTheRowsValues) {
  // Must come before the first GetRecord, which loads the table as a side effect.
  EXPECT_FALSE(ModelManager::IsLoaded(DatasheetType::DungeonData));
  const DungeonDataRecord* house = GetRecord(DungeonDataIdentifier::TheHauntedHouse);
  ASSERT_NE(house, nullptr);
  EXPECT_TRUE(ModelManager::IsLoaded(DatasheetType::DungeonData));
  EXPECT_EQ(house->MaxEnemiesPerFloor(), 7);
  EXPECT_EQ(house->DungeonMultiplier(), 1);
  EXPECT_EQ(house->BossIdentifier(), EnemyDataIdentifier::Scarecrow);
  // The quote marks and the line break are part of the cell's value and reach the record intact.
  EXPECT_EQ(house->EntranceQuote(), "He said \"knock\".\nNobody did.");
  EXPECT_EQ(GetRecord(DungeonDataIdentifier::TheCaves)->EntranceQuote(), "Mind the webs, traveller.");

  const TriviaDataRecord* trivia = GetRecord(TriviaDataIdentifier::Trivia_0);
  ASSERT_NE(trivia, nullptr);
  EXPECT_EQ(trivia->TriviaQuestion(), "Which, of these?");
  // The comma in "Blue, dark" does not split the option: there are four options, not five.
  EXPECT_EQ(trivia->Options(), (std::vector<std::string>{"Red", "Green", "Blue, dark", "Gold"}));

  const LayoutDataRecord* layout = GetRecord(LayoutDataIdentifier::L_0);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->Layout(), "1 2 3");
  EXPECT_EQ(layout->WallCells(), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(GetRecord(LayoutDataIdentifier::L_1)->WallCells().empty());

  const EnemyDataRecord* rat = GetRecord(EnemyDataIdentifier::Rat);
  ASSERT_NE(rat, nullptr);
  EXPECT_EQ(rat->Type(), EEnemyType::Animal);
  // A reference to no skill reads as null, so callers must check before they follow it.
  EXPECT_EQ(rat->Skill(), nullptr);
  EXPECT_FALSE(rat->IsBoss());
}

TEST_F(Tables, NoneAndRowlessIdentifiersGiveNoRecord) {
  EXPECT_EQ(GetRecord(EnemyDataIdentifier::None), nullptr);
  // Unlike None, VoidKing is a real identifier, but the fixture table has no row for it. Both give
  // null.
  EXPECT_EQ(GetRecord(EnemyDataIdentifier::VoidKing), nullptr);
  EXPECT_EQ(GetRecord(DungeonDataIdentifier::TheAbyss), nullptr);
}

TEST_F(Tables, EditableRecordIsRefusedButTheSharedRecordComes) {
  const DungeonDataRecord* shared = GetRecord(DungeonDataIdentifier::TheCaves);
  // Cleared after the first read, so the message checked below can come only from the request for
  // an editable record.
  log_.Clear();
  // The second argument asks for an editable record. The request is logged as an error, yet the
  // caller still gets the same shared record and not null.
  EXPECT_EQ(GetRecord(DungeonDataIdentifier::TheCaves, true), shared);
  EXPECT_TRUE(log_.Contains("does not work in a built game", eng::LogLevel::Error));
}

TEST_F(Tables, CrossReferencesResolveOnceAndFollowTheirTables) {
  const DungeonDataRecord* house = GetRecord(DungeonDataIdentifier::TheHauntedHouse);
  const EnemyDataModel* enemies = ModelManager::EnemyDataModel();
  // The count is taken before the first Boss() call, so the difference shows how many searches the
  // two calls make.
  const std::size_t before = enemies->LookupCount();
  const EnemyDataRecord* boss = house->Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(boss->Identifier(), EnemyDataIdentifier::Scarecrow);
  EXPECT_EQ(house->Boss(), boss);
  // Two reads cost one lookup: the first finds the record and the second reuses the pointer.
  EXPECT_EQ(enemies->LookupCount(), before + 1);

  // The reference back leads to the very object GetRecord returned, so records can be compared by
  // address.
  EXPECT_EQ(boss->Dungeon(), house);
  ASSERT_NE(boss->Skill(), nullptr);
  EXPECT_EQ(boss->Skill()->Identifier(), EnemySkillsDataIdentifier::Bleed);

  // A reference without a row is looked up again on every read.
  const DungeonDataRecord* volcano = GetRecord(DungeonDataIdentifier::TheVolcano);
  EXPECT_EQ(volcano->Boss(), nullptr);
  const std::size_t misses = enemies->LookupCount();
  EXPECT_EQ(volcano->Boss(), nullptr);
  EXPECT_EQ(enemies->LookupCount(), misses + 1);

  // After the enemy table is released the old pointer is not trusted.
  ModelManager::Unload(DatasheetType::EnemyData);
  const EnemyDataRecord* reloaded = house->Boss();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded, GetRecord(EnemyDataIdentifier::Scarecrow));
}

TEST_F(Tables, ListsFollowIdentifierValuesNotFileOrder) {
  // The list has one place for each tip identifier, 22 in all, and places without a row hold null.
  // Code that walks it must expect nulls.
  EXPECT_EQ(NamesOf(RecordsHelper::GetAllTips()).size(), 22u);
  auto tips = NamesOf(RecordsHelper::GetAllTips());
  tips.resize(8);
  // Tip_3 comes after Tip_6 because the identifier's value sets the place, not the number in its
  // name.
  EXPECT_EQ(tips, (std::vector<std::string>{"Tip_0", "(none)", "(none)", "Tip_4", "(none)", "Tip_6", "Tip_3",
                                            "Tip_7"}));

  // Filtering by dungeon leaves no null places, unlike the list of tips above.
  EXPECT_EQ(NamesOf(RecordsHelper::GetAllEnemies(DungeonDataIdentifier::TheCaves)),
            (std::vector<std::string>{"Bat", "Spider", "SpiderQueen"}));
  EXPECT_EQ(NamesOf(RecordsHelper::GetAllEnemies(DungeonDataIdentifier::TheHauntedHouse)),
            (std::vector<std::string>{"Rat", "Scarecrow"}));
  EXPECT_TRUE(RecordsHelper::GetAllEnemies(DungeonDataIdentifier::TheAbyss).empty());
  // A new list on every call, holding the table's own records.
  EXPECT_EQ(RecordsHelper::GetAllDungeons()[0], GetRecord(DungeonDataIdentifier::TheHauntedHouse));
}

TEST_F(Tables, TownItemIsFoundByFamilyAndBuildingLevel) {
  struct Case {
    TownItemsRoot root;
    int level;
    TownItemsDataIdentifier expected;
  };
  const std::vector<Case> cases = {
      {TownItemsRoot::Potion, 1, TownItemsDataIdentifier::Potion0},
      {TownItemsRoot::Potion, 2, TownItemsDataIdentifier::Potion1},
      // Two potions at level 3: the lower identifier wins, whatever the file order.
      {TownItemsRoot::Potion, 3, TownItemsDataIdentifier::Potion2},
      {TownItemsRoot::Stone, 1, TownItemsDataIdentifier::Stone0},
      {TownItemsRoot::Stone, 6, TownItemsDataIdentifier::None},
      {TownItemsRoot::Sword, 2, TownItemsDataIdentifier::None},
  };
  for (const auto& c : cases) {
    const TownItemsDataRecord* item = RecordsHelper::GetTownItem(c.root, c.level);
    // A missing item is turned into None, so one comparison serves both the cases that find an
    // item and those that do not.
    EXPECT_EQ(item ? item->Identifier() : TownItemsDataIdentifier::None, c.expected)
        << EnumName(c.root) << " level " << c.level;
  }
}

TEST_F(Tables, DungeonIsFoundByTheNameOfItsIdentifier) {
  struct Case {
    const char* name;
    DungeonDataIdentifier found;
  };
  // The fixture has rows for the caves, the haunted house and the volcano only.
  const Case cases[] = {
      {"TheCaves", DungeonDataIdentifier::TheCaves},
      {"TheVolcano", DungeonDataIdentifier::TheVolcano},
      {"ThePrisons", DungeonDataIdentifier::None},
      {"None", DungeonDataIdentifier::None},
      {"", DungeonDataIdentifier::None},
      {"thecaves", DungeonDataIdentifier::None},
  };
  // Null is expected for a real identifier without a row (ThePrisons), for None, for an empty name
  // and for a name in the wrong case, so the match is exact.
  for (const Case& c : cases) {
    const DungeonDataRecord* record = RecordsHelper::GetDungeon(c.name);
    if (c.found == DungeonDataIdentifier::None) {
      EXPECT_EQ(record, nullptr) << c.name;
    } else {
      ASSERT_NE(record, nullptr) << c.name;
      EXPECT_EQ(record->Identifier(), c.found) << c.name;
    }
  }
}

// Repeating either call is harmless: the second Initialize and the second Unload only log a
// warning.
TEST_F(Tables, InitializeTwiceWarnsAndUnloadForgetsTheModel) {
  ModelManager::Initialize(DatasheetType::TipsData);
  ModelManager::Initialize(DatasheetType::TipsData);
  EXPECT_TRUE(log_.Contains("TipsData is already initialized", eng::LogLevel::Warning));
  ModelManager::Unload(DatasheetType::TipsData);
  EXPECT_FALSE(ModelManager::IsLoaded(DatasheetType::TipsData));
  ModelManager::Unload(DatasheetType::TipsData);
  EXPECT_TRUE(log_.Contains("TipsData is not loaded", eng::LogLevel::Warning));
}

// Background results arrive on the frame thread.
void FinishBackgroundLoads() {
  // The order matters: waiting first lets the background work finish and queue its results, and
  // pumping then runs them on this thread. Pumping first could find nothing to run.
  eng::AssetStore::WaitIdle();
  eng::MainThread::Pump();
}

TEST_F(Tables, BackgroundLoadAnswersEveryWaiterInOrder) {
  std::vector<std::string> calls;
  // The callback refers to calls and may run long after this line, so calls must outlive the load.
  // It records the waiter's name and result, such as "a:ok".
  auto record = [&](const char* who) { return [&calls, who](bool ok) { calls.push_back(std::string(who) + (ok ? ":ok" : ":no")); }; };
  ModelManager::InitializeAsync(DatasheetType::DungeonData, record("a"));
  ModelManager::InitializeAsync(DatasheetType::DungeonData, record("b"));
  // The second request joins the load already under way. No waiter is called until the results are
  // pumped.
  EXPECT_TRUE(ModelManager::IsLoadPending(DatasheetType::DungeonData));
  EXPECT_TRUE(calls.empty());
  FinishBackgroundLoads();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ok", "b:ok"}));
  EXPECT_TRUE(ModelManager::IsLoaded(DatasheetType::DungeonData));

  ModelManager::InitializeAsync(DatasheetType::DungeonData, record("c"));
  // The table is loaded by now, so the callback runs inside the call, with no pump in between.
  EXPECT_EQ(calls.back(), "c:ok");
  EXPECT_TRUE(log_.Contains("DungeonData is already initialized", eng::LogLevel::Warning));
}

TEST_F(Tables, LoadingAtOnceOrUnloadingSettlesAPendingBackgroundLoad) {
  std::vector<std::string> calls;
  auto record = [&](const char* who) { return [&calls, who](bool ok) { calls.push_back(std::string(who) + (ok ? ":ok" : ":no")); }; };
  ModelManager::InitializeAsync(DatasheetType::TipsData, record("a"));
  // Loading at once replaces the background load and answers its waiter inside this call, which is
  // why "a:ok" is there before anything is pumped.
  ModelManager::Initialize(DatasheetType::TipsData);
  EXPECT_TRUE(log_.Contains("background load of TipsData is cancelled", eng::LogLevel::Warning));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ok"}));
  // The detached background result changes nothing and calls nobody again.
  FinishBackgroundLoads();
  EXPECT_EQ(calls.size(), 1u);

  ModelManager::Unload(DatasheetType::TipsData);
  ModelManager::InitializeAsync(DatasheetType::TipsData, record("b"));
  // The fixtures have no scroll table, so this load fails. Its waiter is still called, with false.
  ModelManager::InitializeAsync(DatasheetType::ScrollData, record("missing"));
  FinishBackgroundLoads();
  EXPECT_EQ(calls, (std::vector<std::string>{"a:ok", "b:ok", "missing:no"}));
  EXPECT_FALSE(ModelManager::IsLoaded(DatasheetType::ScrollData));
}

TEST_F(Tables, MissingAssetLeavesNoModelIsReportedOnceAndIsTriedAgainWhenAskedTo) {
  // Counts error entries that mention ScrollData; each comparison adds 1 or 0.
  auto misses = [this] {
    int n = 0;
    for (const auto& e : log_.Entries()) n += e.level == eng::LogLevel::Error && e.text.find("ScrollData") != std::string::npos;
    return n;
  };
  // The first read tries the file, fails and logs the only report. The five lookups after it give
  // null without logging again, and the failed table does not count as loaded.
  EXPECT_EQ(ModelManager::ScrollDataModel(), nullptr);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(GetRecord(ScrollDataIdentifier::Fire), nullptr);
  EXPECT_FALSE(ModelManager::IsLoaded(DatasheetType::ScrollData));
  EXPECT_EQ(misses(), 1) << "lookups do not report the same fault again";
  ModelManager::Initialize(DatasheetType::ScrollData);
  EXPECT_EQ(misses(), 2) << "an explicit load tries the asset again";
}

TEST_F(Tables, MalformedRowsAreReportedWithFileLineAndColumnAndLeftOut) {
  // SetUp has already chosen the normal fixtures, so the switch goes through UseAssets, which
  // resets the tables too.
  UseAssets(kFixtures + "/broken");
  const EnemyDataModel* enemies = ModelManager::EnemyDataModel();
  ASSERT_NE(enemies, nullptr);
  std::vector<std::string> loaded;
  for (const auto& r : enemies->Records()) loaded.push_back(std::string(EnumName(r.Identifier())));
  // The good rows load in spite of the bad ones around them. Rat appears once: of two rows with
  // the same identifier the first is kept.
  EXPECT_EQ(loaded, (std::vector<std::string>{"Rat", "Zombie", "Wolf"}));
  EXPECT_EQ(GetRecord(EnemyDataIdentifier::Rat)->NameEn(), "Rat");
  EXPECT_EQ(GetRecord(EnemyDataIdentifier::Zombie)->NameEn(), "Zombie\nof two lines");

  // The last two messages are about the number of cells. A row of 3 cells is reported at column 4,
  // the first one missing; a row of 27 at column 27, the first one too many, which has no header
  // name to show.
  const std::vector<std::string> expected = {
      "EnemyData.csv:3: column 1 (Identifier): unknown identifier \"Ratt\"",
      "EnemyData.csv:4: column 1 (Identifier): duplicate row for Rat (first on line 2)",
      "EnemyData.csv:5: column 3 (MaxHealth): \"nine\" is not a whole number",
      "EnemyData.csv:6: column 13 (IsBoss): \"maybe\" is not true or false",
      "EnemyData.csv:7: column 11 (Dungeon): unknown identifier \"TheAtlantis\"",
      "EnemyData.csv:8: column 4 (MinAttack): the row has 3 cells but the header has 26",
      "EnemyData.csv:12: column 27: the row has 27 cells but the header has 26",
  };
  for (const auto& line : expected) EXPECT_TRUE(log_.Contains(line, eng::LogLevel::Error)) << line;
}

TEST_F(Tables, MissingColumnOrBrokenQuotingLeavesNoModel) {
  UseAssets(kFixtures + "/broken");
  // These faults concern the table as a whole, so no model exists at all, whereas a bad row costs
  // only itself.
  EXPECT_EQ(ModelManager::TipsDataModel(), nullptr);
  EXPECT_TRUE(log_.Contains("TipsData.csv:1: missing column TipEn", eng::LogLevel::Error));
  EXPECT_EQ(ModelManager::TreasureDataModel(), nullptr);
  EXPECT_TRUE(log_.Contains("TreasureData.csv:2: column 2: quoted cell is never closed", eng::LogLevel::Error));
}

TEST_F(Tables, LoaderSurvivesArbitraryText) {
  const std::vector<std::string> junk = {"", "\n\n", "Identifier", "\"", "Identifier,TipEn\nTip_0", ",,,\n,,,",
                                         std::string("Identifier,TipEn\nTip_0,\0x\n", 21)};
  for (const auto& text : junk) {
    auto model = TableLoader::Load<TipsDataRecord>("TipsData.csv", text);
    // Refusing the text is as good a result as loading it. What matters is that nothing crashes
    // and that no loaded record has the identifier None.
    if (model) {
      for (const auto& r : model->Records()) EXPECT_NE(r.Identifier(), TipsDataIdentifier::None);
    }
  }
}

}  // namespace
