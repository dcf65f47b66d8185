// Progress that cannot be used is never destroyed: unreadable saves are moved
// aside, a save that cannot be opened is never written over, an unwritable
// folder is told to the player, and a killed run's temporaries are swept.

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "state/Encryptor.h"
#include "state/SaveFile.h"
#include "StateFixture.h"

namespace {

namespace fs = std::filesystem;

// Adds to StateFixture what these tests need to handle the save as raw bytes and to list the
// copies set aside. The raw helpers go around SaveFile, so a test can plant contents that SaveFile
// would not write and compare files byte for byte.
class SaveRecoveryTest : public StateFixture {
 protected:
  void TearDown() override {
    // A failure set up with FailNextRead but not used up would otherwise strike the first read of
    // a later test.
    eng::Files::ClearFailure();
    StateFixture::TearDown();
  }

  std::vector<std::string> Copies() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("gameData.dat.unreadable-")) names.push_back(name);
    }
    // A directory is listed in no fixed order. The stamps run from year to second, so sorting by
    // name is sorting by age, and a name ending in Z comes before the same name with -1 added.
    std::sort(names.begin(), names.end());
    return names;
  }

  void WriteRaw(const std::string& text) {
    // Binary mode keeps line ends as they are, so what is read back can be compared with what was
    // planted.
    std::ofstream out(savePath_, std::ios::binary);
    out << text;
  }

  static std::string ReadRaw(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(SaveRecoveryTest, AnUnreadableSaveIsKeptAsACopyAndToldOnce) {
  GameData other;
  other.D_Player.D_PlayerCoins = 900;
  const std::string rightXml = Encryptor::Serialize(other);
  const std::string goodLine = SaveFile::Encode(other);
  const std::string savedKey = Encryptor::hash;
  Encryptor::hash = "OtherKey10";
  const std::string otherKeyLine = SaveFile::Encode(other);
  // The service must start under the usual phrase; otherwise the line made with the other key
  // would be the one that reads.
  Encryptor::hash = savedKey;

  // Each entry fails at its own stage. Cutting 3 characters breaks the Base64 length, replacing
  // the last 12 by as many others keeps the length but spoils the end, and the last two are
  // properly encrypted, so they fail only once the XML is read.
  const std::pair<const char*, std::string> cases[] = {
      {"not Base64", "@@@ not base64 @@@"},
      {"truncated (bad length)", goodLine.substr(0, goodLine.size() - 3)},
      {"another key phrase", otherKeyLine},
      {"bad padding", goodLine.substr(0, goodLine.size() - 12) + "AAAAAAAAAAAA"},
      {"not the right XML", Encryptor::Encrypt("<NotGameData/>")},
      {"not XML at all", Encryptor::Encrypt(rightXml.substr(0, rightXml.size() / 2))},
  };
  for (const auto& [what, contents] : cases) {
    SCOPED_TRACE(what);
    // The framework calls these once per test, so the loop does it by hand to give each case an
    // empty folder and a new service. The SetUp of the last round is matched by the framework's
    // own TearDown.
    TearDown();
    SetUp();
    WriteRaw(contents);
    Persistent& p = Start();
    EXPECT_EQ(p.Data(), GameData{}) << "the player goes on with a new game";
    const auto copies = Copies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadRaw(folder_ / copies[0]), contents) << "the copy holds the file as it was";
    EXPECT_TRUE(log_.Contains("the file was kept as " + (folder_ / copies[0]).string(), eng::LogLevel::Error));
    EXPECT_EQ(p.PendingStartupNotice(),
              "Your previous save could not be read; a copy was kept as " + copies[0] + ".");
    // PendingStartupNotice only looks, so it could be asked twice above; TakeStartupNotice hands
    // the text over and leaves nothing pending.
    EXPECT_EQ(p.TakeStartupNotice(), "Your previous save could not be read; a copy was kept as " + copies[0] + ".");
    EXPECT_TRUE(p.PendingStartupNotice().empty()) << "told once";

    // The next save writes a new file; the copy stays.
    p.Data().D_Player.D_PlayerCoins = 3;
    p.SavePlayerData();
    EXPECT_EQ(SaveFile::Read(savePath_)->D_Player.D_PlayerCoins, 3);
    EXPECT_EQ(ReadRaw(folder_ / copies[0]), contents);
  }
}

TEST_F(SaveRecoveryTest, OnlyTheFiveNewestCopiesAreKept) {
  // Older copies from earlier runs, named as the game names them.
  const std::vector<std::string> old = {"20200101T000000Z", "20200102T000000Z", "20200103T000000Z",
                                        "20200104T000000Z", "20200105T000000Z", "20200105T000000Z-1"};
  for (const std::string& stamp : old) {
    std::ofstream(folder_ / ("gameData.dat.unreadable-" + stamp)) << stamp;
  }
  WriteRaw("broken");
  Start();
  const auto copies = Copies();
  ASSERT_EQ(copies.size(), 5u);
  EXPECT_EQ(copies[0], "gameData.dat.unreadable-20200103T000000Z");
  EXPECT_EQ(copies[3], "gameData.dat.unreadable-20200105T000000Z-1");
  EXPECT_EQ(ReadRaw(folder_ / copies[4]), "broken") << "this run's copy is the newest";
}

TEST_F(SaveRecoveryTest, ASaveThatCannotBeOpenedIsNeverWrittenOver) {
  GameData played;
  played.D_Player.D_PlayerCoins = 512;
  SaveFile::Write(savePath_, played);
  const std::string before = ReadRaw(savePath_);

  eng::Files::FailNextRead(EACCES);
  Persistent& p = Start();
  // The file may hold good progress, here 512 coins, while memory holds a new game. With saving
  // on, the next change would replace the one with the other.
  EXPECT_FALSE(p.SavingEnabled());
  EXPECT_EQ(p.Data(), GameData{});
  EXPECT_NE(p.PendingStartupNotice().find("could not be opened"), std::string::npos) << p.PendingStartupNotice();
  EXPECT_NE(p.PendingStartupNotice().find("without saving"), std::string::npos);
  EXPECT_TRUE(log_.Contains(std::strerror(EACCES), eng::LogLevel::Error));

  // Tries both ways to the file, a change that asks for a save and a reset.
  p.ChangeCoinsAmount(10, true);
  p.ResetPlayerData();
  EXPECT_EQ(ReadRaw(savePath_), before) << "neither a save nor a reset touched the file";
  // No copy is set aside either: the contents were not found to be bad, they could not be looked
  // at.
  EXPECT_TRUE(Copies().empty());
  EXPECT_TRUE(log_.Contains("Not saved: the save file could not be opened", eng::LogLevel::Warning));

  // Once the file reads, it is the game again and saves go on.
  p.LoadPlayerData();
  EXPECT_TRUE(p.SavingEnabled());
  EXPECT_EQ(p.Data().D_Player.D_PlayerCoins, 512);
  p.ChangeCoinsAmount(8, true);
  // 512 from the file plus 8. The 10 coins added while saving was off are gone, because loading
  // replaced the tree they were in.
  EXPECT_EQ(SaveFile::Read(savePath_)->D_Player.D_PlayerCoins, 520);
}

TEST_F(SaveRecoveryTest, AFolderThatCannotBeWrittenIsToldOnce) {
  // A folder standing where the save belongs: every rename onto it fails for real.
  fs::create_directories(folder_ / "gameData.dat" / "inside");
  Persistent& p = Start();
  const std::string notice = p.PendingStartupNotice();
  EXPECT_NE(notice.find("cannot be saved"), std::string::npos) << notice;
  EXPECT_TRUE(log_.Contains("The save file could not be written", eng::LogLevel::Error));
  EXPECT_EQ(p.TakeStartupNotice(), notice);

  // Later failures (written in the background) are logged each time but told no more.
  log_.Clear();
  p.SavePlayerData();
  // The order matters: the background write has to end first, and then Pump runs what it left for
  // the main thread, before the log is checked.
  eng::Files::WaitForWrites();
  eng::MainThread::Pump();
  EXPECT_TRUE(log_.Contains("The save file could not be written", eng::LogLevel::Error));
  EXPECT_TRUE(p.PendingStartupNotice().empty());
}

TEST_F(SaveRecoveryTest, StartUpSweepsTemporariesOlderThanTheProcess) {
  const auto past = eng::Files::ProcessStartTime() - std::chrono::hours(1);
  const std::vector<std::string> stale = {".gameData.dat.Ab12Cd", ".prefs.txt.XyZ987"};
  // Only the first is spared for its age. The others are as old as the stale ones and must be
  // spared for their names: a copy of a save, a temporary of an unrelated file, and a name with
  // nothing after the last dot.
  const std::vector<std::string> kept = {".gameData.dat.fresh1", "gameData.dat.unreadable-20200101T000000Z",
                                         ".other.XXXXXX", ".gameData.dat."};
  for (const std::string& name : stale) {
    std::ofstream(folder_ / name) << "half";
    fs::last_write_time(folder_ / name, past);
  }
  for (const std::string& name : kept) {
    std::ofstream(folder_ / name) << "keep";
    if (name != ".gameData.dat.fresh1") fs::last_write_time(folder_ / name, past);
  }
  // Set by hand, so the outcome does not hang on how finely the file system records times.
  fs::last_write_time(folder_ / ".gameData.dat.fresh1", eng::Files::ProcessStartTime() + std::chrono::seconds(1));
  Start();
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder_ / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder_ / name)) << name;
  EXPECT_TRUE(log_.Contains("Removed 2 stray temporary file(s)"));
}

}  // namespace
