/*
 * Runs the whole program twice in this process with the same script, once with --debug and once
 * without. The script opens the panel and taps UnlockCaves, and the exit code and the save file
 * show whether the entry was there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/GrimhollowApp.h"
#include "state/SaveFile.h"

namespace {

// The real program, in this process, with a private data folder.
TEST(DebugOptionTest, OnlyAGameStartedWithTheOptionHasThePanel) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("gh-debug-option-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string script = (dir / "unlock.txt").string();
  std::ofstream(script) << "wait 2.6\ntap-if OkButton\ntap-if CloseButton\nkey F12\nwait 0.3\ntap UnlockCaves\nquit\n";

  struct Case {
    bool debug;
    int code;
    bool cavesOpen;
  };
  for (const Case c : {Case{true, 0, true}, Case{false, 1, false}}) {
    SCOPED_TRACE(c.debug ? "with --debug" : "without");
    // Each run has its own data folder, so the second cannot read the save the first one changed.
    const std::string data = (dir / (c.debug ? "on" : "off")).string();
    std::vector<std::string> args = {"grimhollow", "--headless", "--seed", "3", "--data-dir", data,
                                     "--dungeon", "TheHauntedHouse:2", "--script", script};
    if (c.debug) args.push_back("--debug");
    // These pointers refer to strings inside args, so args must be complete before this point.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    EXPECT_EQ(GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), out, err), c.code) << err.str();
    if (!c.debug) {
      EXPECT_NE(err.str().find("UnlockCaves"), std::string::npos) << err.str();
    }
    const auto saved = SaveFile::Read(data + "/gameData.dat");
    ASSERT_TRUE(saved.has_value());
    // The caves open once the haunted house's boss is beaten, so that flag is the one checked.
    EXPECT_EQ(saved->D_Dungeons.D_HauntedHouse.D_BossKilled, c.cavesOpen);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
