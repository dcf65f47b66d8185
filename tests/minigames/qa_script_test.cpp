// The QA script that walks a seeded first floor to its quest cell still finds
// the cell where it says and plays the minigame behind it.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

#include "app/GrimhollowApp.h"
#include "engine/core/Files.h"

// Runs the whole application headless on a fixed seed and judges it only by its exit code and the
// log it leaves in its data folder. Seed, dungeon and script belong together: another seed could
// move the quest cell away from where the script taps.
TEST(QuestCellScript, ReachesTheQuestCellOfItsSeededFloor) {
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("gh-quest-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  const auto script = std::filesystem::path(GH_SOURCE_ASSETS).parent_path() / "tools" / "qa" / "quest_cell.txt";
  const std::string data = (dir / "data").string();
  // Kept in a named string, like `data`, because `argv` holds bare pointers into both until `Run`
  // returns.
  const std::string scriptPath = script.string();
  const char* argv[] = {"grimhollow", "--headless", "--seed",        "55",          "--dungeon",
                        "TheHauntedHouse", "--script", scriptPath.c_str(), "--data-dir", data.c_str()};
  std::ostringstream out, err;
  ASSERT_EQ(GrimhollowApp::Run(static_cast<int>(std::size(argv)), argv, out, err), 0) << err.str();
  // A log that cannot be read becomes empty text, so the searches below fail.
  const std::string log = eng::Files::ReadAll(dir / "data" / "grimhollow.log").value_or("");
  EXPECT_NE(log.find("ENTRANCE: 2\n"), std::string::npos);
  EXPECT_NE(log.find("QUEST: 07\n"), std::string::npos);
  EXPECT_NE(log.find("Start Minigame"), std::string::npos) << "the quest cell opened no minigame";
  EXPECT_NE(log.find("Play count 1"), std::string::npos);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
