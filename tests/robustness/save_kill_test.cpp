// Saves against the machine: a child saving in a loop killed at random
// moments, and a child whose files may not grow (a full disk, for real,
// through its file-size limit). The save on disk must always be whole.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "state/Persistent.h"
#include "state/SaveFile.h"

namespace {

namespace fs = std::filesystem;

struct TempFolder {
  fs::path path;
  explicit TempFolder(const std::string& name)
      : path(fs::temp_directory_path() / ("gh_" + name + "_" + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

bool ReadAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, bytes, size);
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The child: saves a tree whose coin count is the save's number, and tells
// the parent each number once its save has returned.
[[noreturn]] void SaveForever(const std::string& path, int report) {
  GameData data;
  for (int n = 1;; ++n) {
    data.D_Player.D_PlayerCoins = n;
    data.D_Bounties.assign(static_cast<std::size_t>(n % 7), BountyData{"Rat", n, n % 5});
    SaveFile::Write(path, data);
    if (::write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(2);
  }
}

TEST(SaveUnderFire, EveryKillLeavesAWholeSaveNoOlderThanTheLastCompletedOne) {
  TempFolder folder("kill");
  const std::string path = (folder.path / SaveFile::FileName).string();
  std::mt19937 random(20261224u);
  // A budget, not a timing check: the loop stops early on a slow machine.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  int kills = 0;
  for (; kills < 300 && std::chrono::steady_clock::now() < deadline; ++kills) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      SaveForever(path, fds[1]);
    }
    ::close(fds[1]);
    // The kill lands somewhere inside the next save: after a random number
    // of completed ones, at whatever point the child has reached.
    const int wanted = std::uniform_int_distribution<int>(1, 4)(random);
    int last = 0;
    for (int i = 0; i < wanted; ++i) ASSERT_TRUE(ReadAll(fds[0], &last, sizeof last));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Saves the child finished after the last one read still count as completed.
    int finished = 0;
    while (ReadAll(fds[0], &finished, sizeof finished)) last = finished;
    ::close(fds[0]);

    std::string why;
    const auto tree = SaveFile::Read(path, &why);
    ASSERT_TRUE(tree) << "kill " << kills << ": " << why;
    ASSERT_GE(tree->D_Player.D_PlayerCoins, last) << "kill " << kills;
  }
  std::printf("kill test: %d kills\n", kills);
  EXPECT_GE(kills, 50);

  // Start-up sweeps what the kills left behind.
  const auto later = fs::file_time_type::clock::now() + std::chrono::hours(1);
  eng::Files::RemoveStaleTemporaries(folder.path, {".gameData.dat."}, later);
  for (const auto& entry : fs::directory_iterator(folder.path)) {
    EXPECT_EQ(entry.path().filename(), SaveFile::FileName) << entry.path();
  }
}

TEST(SaveUnderFire, AFullDiskKeepsTheOldSaveWholeAndLogsTheFailure) {
  TempFolder folder("full");
  const std::string path = (folder.path / SaveFile::FileName).string();
  GameData before;
  before.D_Player.D_PlayerCoins = 321;
  SaveFile::Write(path, before);

  int errors[2];
  ASSERT_EQ(::pipe(errors), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(errors[0]);
    ::dup2(errors[1], STDERR_FILENO);
    std::signal(SIGXFSZ, SIG_IGN);
    // Far below one save: every write past it fails with EFBIG.
    const rlimit tiny{64, 64};
    if (::setrlimit(RLIMIT_FSIZE, &tiny) != 0) ::_exit(3);
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    eng::Log::SetStderr(true);
    eng::Log::SetFile(folder.path / "grimhollow.log");
    eng::App::SetDataFolder(folder.path);
    auto& scenes = eng::SceneManager::Instance();
    scenes.Register("MainMenuDungeon", [](eng::Node&) {});
    scenes.Register("Dungeon", [](eng::Node&) {});
    Persistent* game = scenes.Root().AddChild<Persistent>();
    if (game->Data().D_Player.D_PlayerCoins != 321) ::_exit(4);
    // The save runs on the background writer; its failure comes back on the frame thread.
    game->ChangeCoinsAmount(10, true);
    eng::Files::WaitForWrites();
    eng::MainThread::Pump();
    const int code = game->PendingStartupNotice().empty() ? 5 : 0;
    std::fflush(stderr);
    ::_exit(code);
  }
  ::close(errors[1]);
  std::string err;
  char buffer[4096];
  for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;) err.append(buffer, static_cast<std::size_t>(n));
  ::close(errors[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed save reached the game\n" << err;

  const auto tree = SaveFile::Read(path);
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->D_Player.D_PlayerCoins, 321) << "the old save is whole";
  EXPECT_NE(err.find("The save file could not be written"), std::string::npos) << err;
  EXPECT_NE(err.find("File too large"), std::string::npos) << err;
  for (const auto& entry : fs::directory_iterator(folder.path)) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".gameData.dat.")) << "a temporary was left";
  }
}

}  // namespace
