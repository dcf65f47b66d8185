// The balance simulator: careers through the live game, reproducible from a seed,
// checked against the board and save rules while they play, and the command that
// prints the report without touching the player's data.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/GameSetup.h"
#include "app/GrimhollowApp.h"
#include "devtools/sim/BalanceRun.h"
#include "devtools/sim/CareerSimulator.h"
#include "devtools/sim/PlayInvariants.h"
#include "devtools/sim/SimulationReport.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/EntranceTile.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "state/Inventory.h"

namespace {

SimSettings Small(std::uint32_t seed, int careers, int descents) {
  SimSettings settings;
  settings.seed = seed;
  settings.careers = careers;
  settings.descents = descents;
  return settings;
}

struct SimulatorRun : ::testing::Test {
  void SetUp() override {
    eng::Log::SetStderr(false);
    eng::App::SetAssetsFolder(GH_TEST_ASSETS);
  }
  static SimulationReport Simulate(const SimSettings& settings) {
    return BalanceRun::Simulate(settings, [] { GameSetup::RegisterScenes(); });
  }
};

// A seeded run is what a designer repeats: a fresh process each time (the
// engine's particle effects draw from a process-wide sequence, which times the
// scroll casts), so each run here plays in a child process of its own.
std::string RunInChild(const SimSettings& settings, const std::filesystem::path& file) {
  const pid_t child = ::fork();
  if (child == 0) {
    const SimulationReport report = BalanceRun::Simulate(settings, [] { GameSetup::RegisterScenes(); });
    std::ofstream out(file);
    report.Print(out);
    report.WriteCsv(out);
    out.close();
    ::_exit(out ? 0 : 1);
  }
  int status = -1;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return eng::Files::ReadAll(file).value_or("");
}

TEST_F(SimulatorRun, TheSameSeedPlaysTheSameCareersAndAnotherSeedOthers) {
  const auto folder = std::filesystem::temp_directory_path() / ("gh-sim-seed-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string first = RunInChild(Small(11, 2, 3), folder / "a.txt");
  const std::string again = RunInChild(Small(11, 2, 3), folder / "b.txt");
  const std::string other = RunInChild(Small(12, 2, 3), folder / "c.txt");
  std::filesystem::remove_all(folder);
  ASSERT_NE(first.find("descents played: 6\n"), std::string::npos) << first;
  EXPECT_EQ(first, again);
  EXPECT_NE(first, other);
}

// Careers played in child processes come back whole, and the same whatever the
// number of processes (each starts from the same state).
TEST_F(SimulatorRun, CareersPlayedInSeparateProcessesComeBackWhole) {
  SimSettings two = Small(21, 3, 2);
  two.jobs = 2;
  SimSettings three = two;
  three.jobs = 3;
  const SimulationReport a = Simulate(two);
  const SimulationReport b = Simulate(three);
  ASSERT_EQ(a.TotalDescents(), 6);
  std::ostringstream textA, textB, csvA, csvB;
  a.Print(textA);
  b.Print(textB);
  a.WriteCsv(csvA);
  b.WriteCsv(csvB);
  EXPECT_EQ(textA.str(), textB.str());
  EXPECT_EQ(csvA.str(), csvB.str());
  for (const auto& career : a.Careers()) {
    ASSERT_EQ(career.descents.size(), 2u);
    EXPECT_EQ(career.descents[0].number, 1);
    EXPECT_EQ(career.descents[1].number, 2);
    EXPECT_GT(career.descents[0].play.fights, 0);
    EXPECT_EQ(career.descents[0].play.coinsBefore, 0);
  }
}

// A handful of careers: every rule holds while they play, every descent ends
// the way a descent can end, and the town turns the coins into the kit.
TEST_F(SimulatorRun, CareersKeepEveryRuleAndEndEveryDescentProperly) {
  const SimulationReport report = Simulate(Small(5, 3, 5));
  std::ostringstream text;
  report.Print(text);
  EXPECT_NE(text.str().find("board and save invariants broken: 0\n"), std::string::npos) << text.str();
  int upgrades = 0;
  for (const auto& career : report.Careers()) {
    EXPECT_EQ(career.invariantFailures, 0);
    ASSERT_EQ(career.descents.size(), 5u);
    const auto& first = career.descents.front().play;
    EXPECT_EQ(first.dungeon, Dungeons::DungeonType::TheHauntedHouse);
    EXPECT_EQ(first.difficulty, 1);
    EXPECT_EQ(first.startDepth, 1);
    EXPECT_EQ(first.coinsBefore, 0);
    for (const auto& descent : career.descents) {
      EXPECT_NE(descent.play.end, DescentPlayer::End::Stuck) << "descent " << descent.number;
      EXPECT_GE(descent.play.endDepth, descent.play.startDepth);
      EXPECT_GT(descent.play.fights, 0);
      // No fight of the haunted house goes on for the hopeless count of turns:
      // one counted across fights would turn the player away from the later ones.
      EXPECT_EQ(descent.play.fled, 0) << "descent " << descent.number;
      upgrades += descent.town.upgrades;
    }
  }
  EXPECT_GT(upgrades, 0) << "no career bought anything in town";
  EXPECT_EQ(report.Targets().size(), 7u);
}

// The checks themselves: each broken rule is seen.
class InvariantChecks : public DungeonWorld {};

TEST_F(InvariantChecks, ABoardCellOpenBesideALivingEnemyIsReported) {
  StartOpenFloor("TheHauntedHouse", 2);
  PlayInvariants checks;
  checks.CheckBoard(Engine());
  EXPECT_EQ(checks.Failures(), 0) << (checks.FirstFailures().empty() ? "" : checks.FirstFailures().front());
  auto* enemy = static_cast<EnemyTile*>(Engine().ReplaceTile(12, TileTypes::Enemy));
  ForceReveal(enemy);
  checks.CheckBoard(Engine());
  EXPECT_EQ(checks.Failures(), 0) << (checks.FirstFailures().empty() ? "" : checks.FirstFailures().front());
  Tile* hidden = nullptr;
  for (Tile* n : Engine().GetListOfSurroundingTilesName(enemy)) {
    if (!n->IsRevealed() && n->TileType() != TileTypes::Wall) hidden = n;
  }
  ASSERT_NE(hidden, nullptr);
  ASSERT_TRUE(hidden->IsLocked());
  hidden->ForceUnlock();
  checks.CheckBoard(Engine());
  ASSERT_GE(checks.Failures(), 1);
  EXPECT_NE(checks.FirstFailures().front().find("beside a living enemy"), std::string::npos)
      << checks.FirstFailures().front();
  // A board left as it is stays broken at every check; the enemy's death sets it right.
  const int once = checks.Failures();
  checks.CheckBoard(Engine());
  EXPECT_EQ(checks.Failures(), 2 * once);
  enemy->KillEnemy();
  checks.CheckBoard(Engine());
  EXPECT_EQ(checks.Failures(), 2 * once) << checks.FirstFailures().back();
}

TEST_F(InvariantChecks, ABoardCellLockedBesideAnOpenedCellIsReported) {
  StartOpenFloor("TheHauntedHouse", 2);
  PlayInvariants checks;
  checks.CheckBoard(Engine());
  ASSERT_EQ(checks.Failures(), 0) << checks.FirstFailures().front();
  // A hidden cell the opened entrance has unlocked, with no living enemy beside it.
  Tile* open = nullptr;
  for (Tile* n : Engine().GetListOfSurroundingTilesName(Engine().Entrance())) {
    if (!n->IsRevealed() && !n->IsLocked() && n->TileType() != TileTypes::Wall && !n->HasAdjacentRevealedAliveEnemies()) {
      open = n;
    }
  }
  ASSERT_NE(open, nullptr);
  open->TryLock();
  ASSERT_TRUE(open->IsLocked());
  checks.CheckBoard(Engine());
  ASSERT_EQ(checks.Failures(), 1);
  EXPECT_NE(checks.FirstFailures().front().find(open->CellName() + " stays locked beside an opened cell"),
            std::string::npos)
      << checks.FirstFailures().front();
  checks.SetContext("later");
  checks.CheckBoard(Engine());
  ASSERT_EQ(checks.Failures(), 2);
  EXPECT_EQ(checks.FirstFailures().back().rfind("later: ", 0), 0u) << checks.FirstFailures().back();
  open->ForceUnlock();
  checks.CheckBoard(Engine());
  EXPECT_EQ(checks.Failures(), 2);
}

TEST_F(InvariantChecks, SaveDataOutsideItsLimitsIsReported) {
  StartOpenFloor("TheHauntedHouse", 2);
  Game().SavePlayerData();
  {
    PlayInvariants clean;
    clean.CheckSave(Game());
    EXPECT_EQ(clean.Failures(), 0) << (clean.FirstFailures().empty() ? "" : clean.FirstFailures().front());
  }
  struct Case {
    const char* name;
    std::function<void(GameData&)> edit;
    bool save;  // the broken data reaches the file too
    const char* reported;
  };
  const std::vector<Case> cases = {
      {"potions past the belt", [](GameData& d) { d.D_Player.D_PlayerPotions = Inventory::Instance()->GetMaxCarry(TownItemsRoot::Potion) + 1; }, true, "potions"},
      {"negative coins", [](GameData& d) { d.D_Player.D_PlayerCoins = -1; }, true, "coins"},
      {"difficulty six", [](GameData& d) { d.D_Dungeons.D_Caves.D_Difficulty = 6; }, true, "difficulty"},
      {"building level six", [](GameData& d) { d.D_Town.D_WizardLevel = 6; }, true, "building level"},
      {"bounty past the hunter", [](GameData& d) { d.D_Bounties.push_back({"Rat", 500, 3}); }, true, "bounties collected"},
      {"bounty without the kills", [](GameData& d) { d.D_Town.D_HunterLevel = 3; d.D_Bounties.push_back({"Rat", 1, 1}); }, true, "kills"},
      {"a change never saved", [](GameData& d) { d.D_Player.D_PlayerCoins += 5; }, false, "save file differs"},
  };
  const GameData original = Game().Data();
  for (const Case& c : cases) {
    Game().Data() = original;
    c.edit(Game().Data());
    if (c.save) Game().SavePlayerData();
    PlayInvariants checks;
    checks.CheckSave(Game());
    ASSERT_GE(checks.Failures(), 1) << c.name;
    const auto& seen = checks.FirstFailures();
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const std::string& line) { return line.find(c.reported) != std::string::npos; }))
        << c.name << ": " << seen.front();
  }
  Game().Data() = original;
}

// The command: the report's shape, the CSV, bad arguments, and nothing of the
// player's data folder touched.
struct SimulateCommand : ::testing::Test {
  std::filesystem::path dir;
  std::string savedXdg;
  bool hadXdg = false;
  void SetUp() override {
    std::random_device rd;
    dir = std::filesystem::temp_directory_path() / ("gh-sim-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir / "xdg");
    if (const char* xdg = std::getenv("XDG_DATA_HOME")) {
      hadXdg = true;
      savedXdg = xdg;
    }
    ::setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
  }
  void TearDown() override {
    if (hadXdg) {
      ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    } else {
      ::unsetenv("XDG_DATA_HOME");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  int Run(std::vector<std::string> args, std::string& out, std::string& err) {
    args.insert(args.begin(), "grimhollow");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream o, e;
    const int code = GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), o, e);
    out = o.str();
    err = e.str();
    return code;
  }
};

TEST_F(SimulateCommand, PrintsTheReportWritesTheCsvAndLeavesThePlayersDataAlone) {
  std::string out, err;
  const std::string csv = (dir / "descents.csv").string();
  ASSERT_EQ(Run({"simulate", "--careers", "1", "--descents", "2", "--seed", "4", "--csv", csv}, out, err), 0) << err;
  for (const char* section : {"== First descent of a new player", "== Descents until each boss first falls",
                              "== Coins per descent", "== Descent after which each building reached each level",
                              "== Targets ==", "targets pass"}) {
    EXPECT_NE(out.find(section), std::string::npos) << section << "\n" << out;
  }
  EXPECT_TRUE(out.find("  PASS  ") != std::string::npos || out.find("  FAIL  ") != std::string::npos) << out;
  const auto text = eng::Files::ReadAll(csv);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 3) << *text;
  EXPECT_EQ(text->rfind("career,descent,dungeon,difficulty,", 0), 0u);
  // No save, preferences or log of the player's were made.
  EXPECT_TRUE(std::filesystem::is_empty(dir / "xdg"));
}

TEST_F(SimulateCommand, TablesThatCannotBeReadStopTheRunWithOneLine) {
  std::filesystem::create_directories(dir / "assets" / "data");
  std::string out, err;
  EXPECT_EQ(Run({"simulate", "--careers", "1", "--descents", "1", "--assets", (dir / "assets").string()}, out, err), 1);
  EXPECT_NE(err.find("designer tables"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(out.empty()) << out;
  // The next run reads the real tables again.
  ASSERT_EQ(Run({"simulate", "--careers", "1", "--descents", "1"}, out, err), 0) << err;
}

TEST_F(SimulateCommand, BadArgumentsAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
  };
  for (const Case& c : std::vector<Case>{{{"simulate"}}, {{"simulate", "--careers", "0"}},
                                         {{"simulate", "--careers", "two"}},
                                         {{"simulate", "--careers", "1", "--descents", "0"}}}) {
    std::string out, err;
    EXPECT_EQ(Run(c.args, out, err), 2) << c.args.back();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

}  // namespace
