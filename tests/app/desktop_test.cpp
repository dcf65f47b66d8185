/*
 * Checks what someone starting the program from a desktop or shell meets: the order of the help
 * text, one-line errors with their exit codes, and which assets folder is chosen. Most tests run
 * the program in-process through the fixture's Run; the last calls AssetsLocator directly on small
 * folder trees. EnvScope changes the process environment for a single test, which matters because
 * every test in the process shares it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/AssetsLocator.h"
#include "app/GrimhollowApp.h"

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// The program's desktop-facing edges: help, error lines, the assets it finds.
struct DesktopTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("gh-desktop-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Unlike a bare command line, every run here gets a data folder inside the test's own directory,
  // even --help, so a player's real save and log are not involved.
  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), "grimhollow");
    args.push_back("--data-dir");
    args.push_back((dir / "data").string());
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Result r;
    r.code = GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  // A folder with the given files (empty contents).
  fs::path Tree(const std::string& name, std::initializer_list<const char*> files) {
    const fs::path root = dir / name;
    for (const char* f : files) {
      fs::create_directories((root / f).parent_path());
      std::ofstream(root / f) << "";
    }
    // Makes the folder even when the list of files is empty; if it already exists, this call does
    // nothing.
    fs::create_directories(root);
    return root;
  }
};

// Sets or clears environment variables for one test and puts them back.
class EnvScope {
 public:
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    // The old value is copied before the change because setenv may invalidate the pointer from
    // getenv. nullopt records a variable that was not set, which is different from one set to an
    // empty string.
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvScope() {
    // Restores in reverse, so a name set twice ends with its first value. If it was "x" and then
    // became "1" and "2", the saved values are "x" and "1"; going backwards puts back "1" and then
    // "x".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// rfind with position 0 tests only the start of the text. Once the prefix matches, the text cannot
// be empty, so size() - 1 does not wrap.
bool OneErrorLine(const std::string& err) {
  return err.rfind("grimhollow: ", 0) == 0 && err.find('\n') == err.size() - 1;
}

TEST_F(DesktopTest, HelpPutsThePlayersOptionsBeforeTheDevelopersGroup) {
  const Result help = Run({"--help"});
  ASSERT_EQ(help.code, 0);
  const auto group = help.out.find("Developer and QA options:");
  ASSERT_NE(group, std::string::npos) << help.out;
  for (const char* player : {"--help", "--version", "--data-dir", "--assets"}) {
    const auto at = help.out.find(player);
    // A missing option fails here as well, because npos is larger than any position.
    EXPECT_LT(at, group) << player;
  }
  for (const char* developer : {"--scene", "--dungeon", "--script", "--headless", "--frames", "--seed"}) {
    const auto at = help.out.find(developer);
    // Needed besides the comparison below, which npos would satisfy. Since find gives the first
    // mention, a developer option may not appear anywhere before its group.
    EXPECT_NE(at, std::string::npos) << developer;
    EXPECT_GT(at, group) << developer;
  }
  EXPECT_GT(help.out.find("\n  save "), group) << "the save tool is a developer's command";

  // A usage error is one line too, pointing at the help.
  const Result usage = Run({"--bogus"});
  EXPECT_EQ(usage.code, 2);
  EXPECT_TRUE(OneErrorLine(usage.err)) << usage.err;
  EXPECT_NE(usage.err.find("--help"), std::string::npos);
}

TEST_F(DesktopTest, FailuresAreOneGrimhollowLineAndExitOne) {
  // Has data files and a Textures folder but no sounds, so the error must call the folder
  // incomplete and name that piece.
  const fs::path partial = Tree("partial", {"data/DungeonData.csv", "data/EnemyData.csv", "Textures/x.png"});
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> mentions;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--assets", (dir / "nowhere").string()}, {"no assets folder", (dir / "nowhere").string()}},
      {{"--headless", "--assets", partial.string()}, {partial.string(), "incomplete", "sounds"}},
      // The line that sends the player to the log says where the log is.
      {{"--headless", "--frames", "1", "--screenshot", (dir / "no" / "such" / "shot.png").string()},
       {"see the log " + (dir / "data" / "grimhollow.log").string()}},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.args);
    // The third argument labels the case, so each case needs at least three.
    EXPECT_EQ(r.code, 1) << c.args[2];
    EXPECT_TRUE(OneErrorLine(r.err)) << r.err;
    for (const auto& m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << r.err;
  }
}

// Without --headless the program wants a window. SDL_VIDEODRIVER is cleared too, since a driver
// forced through it, such as SDL's dummy one, could start without a display.
TEST_F(DesktopTest, WindowWithoutAnyDisplayStopsWithOneLine) {
  EnvScope env;
  env.Set("DISPLAY", nullptr);
  env.Set("WAYLAND_DISPLAY", nullptr);
  env.Set("SDL_VIDEODRIVER", nullptr);
  const Result r = Run({});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(OneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("$DISPLAY"), std::string::npos) << r.err;
}

TEST_F(DesktopTest, AssetsAreFoundBesideTheInstalledProgramFirst) {
  const fs::path prefix = dir / "usr";
  Tree("usr/share/grimhollow", {"data/DungeonData.csv"});
  Tree("unpacked/assets", {"data/DungeonData.csv"});
  // This folder is never created: the locator is expected to return it as the fallback without its
  // being there.
  const fs::path built = dir / "src" / "assets";
  struct Case {
    const char* what;
    std::string requested;
    fs::path program;
    fs::path expected;
  };
  // The expected order is the requested folder, then the installed share folder or an assets
  // folder beside the program, then the built-in path. A program in opt/bin still gets
  // opt/share/grimhollow, though no such folder exists, so an error can name the place where the
  // assets belong.
  const std::vector<Case> cases = {
      {"installed", "", prefix / "bin" / "grimhollow", prefix / "share" / "grimhollow"},
      {"--assets wins", (dir / "mine").string(), prefix / "bin" / "grimhollow", dir / "mine"},
      {"installed without its assets names its own folder", "", dir / "opt" / "bin" / "grimhollow",
       dir / "opt" / "share" / "grimhollow"},
      {"run from a build folder", "", dir / "build" / "grimhollow", built},
      {"unpacked as one folder", "", dir / "unpacked" / "grimhollow", dir / "unpacked" / "assets"},
      {"program path unknown", "", fs::path(), built},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetsLocator::Choose(c.requested, c.program, built), c.expected) << c.what;

  // The real assets are complete; each missing piece is named.
  EXPECT_EQ(AssetsLocator::FirstMissing(GH_TEST_ASSETS), "");
  // That tree holds only data/DungeonData.csv, so the check gets past it and stops at the next
  // required file.
  EXPECT_EQ(AssetsLocator::FirstMissing(prefix / "share" / "grimhollow"), "data/EnemyData.csv");
}

}  // namespace
