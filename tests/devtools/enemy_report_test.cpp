/*
 * Checks the enemy report at three levels. The calculated rows are compared with the enemy records
 * and with the stats built for an enemy on a floor, then the scene's lines are compared with those
 * calculated rows, and last the command's output and exit codes are compared with fixed text. The
 * first two tests run in the DungeonWorld fixture on the shipped tables. The command tests call
 * GrimhollowApp::Run in this process, with the model tables reset after each run so that one run's
 * folder does not carry over to the next.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/GrimhollowApp.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/ModelManager.h"
#include "data/RecordsHelper.h"
#include "devtools/EnemyReport.h"
#include "devtools/EnemyReportFactory.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/EnemyStatsSO.h"
#include "engine/ui/Dropdown.h"

namespace {

using EnemyReportTest = DungeonWorld;

std::vector<std::string> Identifiers(const std::vector<EnemyReport::Row>& rows) {
  std::vector<std::string> ids;
  for (const auto& row : rows) ids.emplace_back(EnumName(row.enemy->Identifier()));
  return ids;
}

TEST_F(EnemyReportTest, DepthOneListsTheFirstDepthsEnemiesAndABossAppearsFromItsDepth) {
  for (const DungeonDataRecord* dungeon : RecordsHelper::GetAllDungeons()) {
    const std::string id(EnumName(dungeon->Identifier()));
    SCOPED_TRACE(id);
    // Filled in the order of GetAllEnemies, and the vectors are compared element by element, so
    // the report has to keep the record order as well as the right set of enemies.
    std::vector<std::string> firstDepth;
    const EnemyDataRecord* boss = nullptr;
    for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies()) {
      if (enemy->DungeonIdentifier() != dungeon->Identifier()) continue;
      if (enemy->PopulateFromDepth() == 1) firstDepth.emplace_back(EnumName(enemy->Identifier()));
      // Were a dungeon to have two bosses, the last one in the table would be kept.
      if (enemy->IsBoss()) boss = enemy;
    }
    const auto atOne = EnemyReport::Calculate(EnemyStatsSO::Shared(), id, 1, 1);
    ASSERT_TRUE(atOne.has_value());
    // Without this check, a dungeon with no enemy at depth 1 would pass by comparing two empty
    // lists.
    EXPECT_FALSE(firstDepth.empty());
    EXPECT_EQ(Identifiers(*atOne), firstDepth);

    ASSERT_NE(boss, nullptr);
    const int bossDepth = boss->PopulateFromDepth();
    // Both calls use difficulty 3, so the depth is the only difference between them. The size
    // check below expects exactly one more row, which holds only while the boss is the sole enemy
    // that first appears at bossDepth.
    const auto before = EnemyReport::Calculate(EnemyStatsSO::Shared(), id, bossDepth - 1, 3);
    const auto at = EnemyReport::Calculate(EnemyStatsSO::Shared(), id, bossDepth, 3);
    ASSERT_TRUE(before && at);
    EXPECT_EQ(at->size(), before->size() + 1);
    EXPECT_EQ(Identifiers(*at).back(), EnumName(boss->Identifier())) << "bosses are part of the report";
    // The report's numbers are the floor's: the same scaling the enemy cells use.
    const EnemyStats floor(EnemyStatsSO::Shared(), static_cast<float>(dungeon->DungeonMultiplier()), 3, bossDepth,
                           *boss, false);
    EXPECT_EQ(at->back().stats.EnemyMaxLife(), floor.EnemyMaxLife());
    EXPECT_EQ(at->back().stats.EnemyMaxCoinsLoot(), floor.EnemyMaxCoinsLoot());
  }
  std::string why;
  EXPECT_FALSE(EnemyReport::Calculate(EnemyStatsSO::Shared(), "TheAttic", 1, 1, &why).has_value());
  EXPECT_EQ(why, "no dungeon is called \"TheAttic\"");
}

TEST_F(EnemyReportTest, TheSceneRebuildsItsColouredLinesOnEveryChange) {
  RegisterEnemyReportScene();
  ASSERT_TRUE(eng::SceneManager::Instance().LoadImmediately(EnemyReportFactory::kSceneName));
  Tick();
  auto* report = eng::SceneManager::Instance().Root().FindOfType<EnemyReportFactory>();
  ASSERT_NE(report, nullptr);
  // Options count from zero while depths count from 1, so option 14 reads "15" and the last of the
  // 49 options stands for depth 49.
  EXPECT_EQ(report->DepthDD()->Options().size(), 49u);
  EXPECT_EQ(report->DepthDD()->Options().front(), "1");
  EXPECT_EQ(report->DungeonDD()->SelectedText(), "TheHauntedHouse");

  // The shipped rat at the first depth of the house at difficulty 1.
  ASSERT_EQ(report->Lines().size(), 2u);
  // Each pair is minimum < maximum with one colour for both ends. The separator also follows the
  // last pair, so the trailing " --- " is part of the expected text.
  EXPECT_EQ(report->Lines()[0]->Text(),
            "Rat => <color=#FF3333>4</color> < <color=#FF3333>7</color> --- "
            "<color=#3386FF>2</color> < <color=#3386FF>4</color> --- "
            "<color=#32A129>0</color> < <color=#32A129>1</color> --- "
            "<color=#B2BD3C>4</color> < <color=#B2BD3C>6</color> --- ");
  EXPECT_TRUE(log_.Contains("Calculating Enemy Scalability for TheHauntedHouse, depth 1, difficulty 1 ..."));
  EXPECT_TRUE(log_.Contains("Enemy found: 2 ..."));

  struct Change {
    const char* dropdown;
    std::string item;
  };
  // The choices add up instead of starting afresh: the caves first, then depth 15, then difficulty
  // 5. Tapped items are named by zero-based index and text, as in "Item 4: 5".
  const Change changes[] = {{"DungeonDD", "Item 1: TheCaves"}, {"DepthDD", "Item 14: 15"}, {"DifficultyDD", "Item 4: 5"}};
  for (const Change& change : changes) {
    SCOPED_TRACE(change.item);
    TapNamed(change.dropdown);
    TapNamed(change.item);
    // Expected rows come from what the dropdowns show now, so tuning the shipped tables does not
    // break this loop, unlike the fixed rat line above.
    const auto expected = EnemyReport::Calculate(EnemyStatsSO::Shared(), report->DungeonDD()->SelectedText(),
                                                 std::stoi(report->DepthDD()->SelectedText()),
                                                 std::stoi(report->DifficultyDD()->SelectedText()));
    ASSERT_TRUE(expected.has_value());
    const auto lines = report->Lines();
    ASSERT_EQ(lines.size(), expected->size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i]->Text(), EnemyReport::ColouredLine((*expected)[i]));
      EXPECT_TRUE(lines[i]->ActiveSelf());
    }
    Tick();
    // The old lines are gone; the template stays, hidden.
    EXPECT_EQ(report->ReportsContainer()->ChildCount(), expected->size() + 1);
    eng::Node* clone = report->ReportsContainer()->FindChild(EnemyReportFactory::kLineToCloneName);
    ASSERT_NE(clone, nullptr);
    EXPECT_FALSE(clone->ActiveSelf());
  }
  // By now the scene shows the caves at depth 15, deep enough for the boss, whose row comes last.
  // A result of 0 from rfind with position 0 means the text starts with this prefix.
  EXPECT_EQ(report->Lines().back()->Text().rfind("The Spider Queen => ", 0), 0u);

  TapNamed("StartGame");
  Tick();
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
}

// ---------------------------------------------------------------- command line

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

Result Report(std::vector<std::string> args) {
  args.insert(args.begin(), {"grimhollow", "report", "enemies"});
  std::vector<const char*> argv;
  // These pointers refer to the strings inside args, so args must not be changed from here until
  // Run returns. No null pointer ends the array; argc alone gives its length.
  for (const auto& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  Result r;
  r.code = GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), out, err);
  r.out = out.str();
  r.err = err.str();
  ModelManager::Reset();  // the next run may read another folder's tables
  return r;
}

// Three small tables whose numbers do not move when the shipped ones are tuned.
const std::string kFixtures = std::string(GH_TEST_ASSETS) + "/../tests/devtools/fixtures";

TEST(EnemyReportCommandTest, PrintsOneLinePerEnemyAsTextOrCsv) {
  const std::vector<std::string> where = {"--assets", kFixtures, "--dungeon", "TheHauntedHouse", "--depth", "10",
                                          "--difficulty", "2"};
  const Result text = Report(where);
  EXPECT_EQ(text.code, 0) << text.err;
  EXPECT_EQ(text.err, "");
  // Names are padded to a common column: the longest has 21 characters and two spaces follow it,
  // so "life" starts after 23 characters in each row.
  EXPECT_EQ(text.out,
            "Rat                    life 12-17    attack 4-7    defence 1-2    coins 12-16\n"
            "Pale Ghost, the Elder  life 14-19    attack 4-8    defence 1-3    coins 14-18\n"
            "The Scarecrow          life 33-44    attack 6-10   defence 1-3    coins 400-550\n");

  std::vector<std::string> csv = where;
  csv.push_back("--csv");
  const Result table = Report(csv);
  EXPECT_EQ(table.code, 0) << table.err;
  // The numbers are those of the text form, with a range such as 14-19 split into two fields. The
  // ghost's name contains a comma and must be quoted, or its row would have ten fields under nine
  // headings.
  EXPECT_EQ(table.out,
            "Enemy,MinLife,MaxLife,MinAttack,MaxAttack,MinDefense,MaxDefense,MinCoins,MaxCoins\n"
            "Rat,12,17,4,7,1,2,12,16\n"
            "\"Pale Ghost, the Elder\",14,19,4,8,1,3,14,18\n"
            "The Scarecrow,33,44,6,10,1,3,400,550\n");
}

TEST(EnemyReportCommandTest, BadArgumentsStopWithAOneLineReason) {
  struct Case {
    std::vector<std::string> args;
    // 2 for an argument that is missing or refused, 1 when the arguments are fine but the folder
    // or its tables cannot be read.
    int code;
    const char* reason;  // part of the first line of stderr
  };
  // Each case has one thing wrong, so the reason can only come from that. Depth 0 lies just below
  // the first depth, and 6 just above difficulty 5. The last two cases tell a folder that does not
  // exist from one without readable tables.
  const std::vector<Case> cases = {
      {{"--dungeon", "TheAttic", "--depth", "1", "--difficulty", "1"}, 2, "--dungeon"},
      {{"--dungeon", "TheCaves", "--depth", "0", "--difficulty", "1"}, 2, "--depth"},
      {{"--dungeon", "TheCaves", "--depth", "deep", "--difficulty", "1"}, 2, "--depth"},
      {{"--dungeon", "TheCaves", "--depth", "3", "--difficulty", "6"}, 2, "--difficulty"},
      {{"--dungeon", "TheCaves", "--depth", "3"}, 2, "--difficulty is required"},
      {{"--dungeon", "TheCaves", "--depth", "3", "--difficulty", "1", "--assets", "/no/such/folder"}, 1,
       "no assets folder at /no/such/folder"},
      {{"--dungeon", "TheCaves", "--depth", "3", "--difficulty", "1", "--assets", kFixtures + "/data"}, 1,
       "cannot read the dungeon and enemy tables"},
  };
  for (const Case& c : cases) {
    const Result r = Report(c.args);
    SCOPED_TRACE(c.reason);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    // With no newline in stderr, find gives npos and substr takes the whole text; an empty stderr
    // then fails the prefix check below.
    const std::string first = r.err.substr(0, r.err.find('\n'));
    EXPECT_EQ(first.rfind("grimhollow: ", 0), 0u) << r.err;
    EXPECT_NE(first.find(c.reason), std::string::npos) << r.err;
  }
}

}  // namespace
