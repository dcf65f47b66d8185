/*
 * Drives the whole program in this process through GrimhollowApp::Run and judges it by what it
 * leaves behind: exit code, output text, log, save file and screenshots. The fixture gives each
 * test a fresh temporary folder; Run builds the argument list and collects both streams, while
 * Path and Log reach the files inside that folder. The exit codes checked are 0 for success, 2 for
 * a usage error and 1 for other failures. Runs in one test that use the data folder share it, so a
 * later run can meet the save an earlier one left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "app/GrimhollowApp.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Heap.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Texture.h"
#include "engine/ui/TextureStore.h"

namespace {

// The starting code of -1 matches none of the exit codes the tests expect (0, 1 and 2), so a
// Result that was never filled in cannot pass.
struct Result {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs the program in this process with a private data folder.
struct AppRunTest : ::testing::Test {
  std::filesystem::path dir;
  void SetUp() override {
    std::random_device rd;
    // The process id and two random numbers keep test processes that run side by side out of one
    // another's folders.
    dir = std::filesystem::temp_directory_path() /
          ("gh-app-" + std::to_string(::getpid()) + "-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing, so a file that cannot be
    // removed does not fail the test.
    std::filesystem::remove_all(dir, ec);
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // The data folder goes in after the caller's own arguments. Pass false for --help, --version and
  // the save tool, which are run here without one.
  Result Run(std::vector<std::string> args, bool withDataDir = true) {
    args.insert(args.begin(), "grimhollow");
    if (withDataDir) {
      args.push_back("--data-dir");
      args.push_back(Path("data"));
    }
    // argv only borrows the characters, so it is filled once args has its final size: a later
    // push_back could move the strings and leave these pointers dangling.
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    Result r;
    r.code = GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
  }
  // A log that cannot be read counts as empty text, so a search for an expected line fails as an
  // ordinary mismatch.
  std::string Log() const { return eng::Files::ReadAll(dir / "data" / "grimhollow.log").value_or(""); }
};

// True when the first line break is also the last character: "a\n" passes, while "a\nb\n" fails
// because its first break is at 1 and not at 3. The empty check is needed because size() - 1 would
// wrap round to npos, which is also what find returns on empty text.
bool OneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

}  // namespace

// The list mixes unknown options, unusable values, missing arguments and combinations that
// contradict each other. All must give code 2 and point at --help.
TEST_F(AppRunTest, UsageErrorsExitWithTwo) {
  const std::vector<std::vector<std::string>> usage = {
      {"--no-such-option"},
      {"--frames", "10"},  // frames only make sense headless
      {"--headless", "--frames", "-1"},
      {"--headless", "--frames", "many"},
      {"--headless", "--screenshot", "shot.jpg"},
      {"--seed", "-3"},
      {"save", "unpack", "file"},
      {"save", "decode"},
      {"--dungeon", "TheCaves", "--scene", "Demo"},
      {"--autoplay", "0"},
      {"--autoplay", "2", "--script", "session.txt"},  // the simulated player decides alone
      {"--autoplay", "2", "--dungeon", "TheCaves"},
      {"--autoplay-step", "0.1"},                       // a step of nothing
      {"--autoplay", "2", "--autoplay-step", "0"},
  };
  for (const auto& args : usage) {
    const Result r = Run(args);
    EXPECT_EQ(r.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  }
  // Every run above was given this same data folder, so one look after the loop covers them all.
  EXPECT_FALSE(std::filesystem::exists(dir / "data")) << "nothing starts on a usage error";

  const Result help = Run({"--help"}, false);
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("tap-if NAME"), std::string::npos);
  const Result version = Run({"--version"}, false);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "grimhollow " + eng::App::Version() + "\n");
}

// These command lines are well formed but name something that cannot be used, so they end with 1
// and not with 2.
TEST_F(AppRunTest, BadInputExitsWithOneAndOneLine) {
  eng::Files::WritePlain(Path("bad.txt"), "# title\nwait 1\n\nfly away\n");
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--headless", "--script", Path("bad.txt")}, "line 4: unknown command \"fly\""},
      {{"--headless", "--script", Path("missing.txt")}, "cannot read the script"},
      {{"--headless", "--dungeon", "TheMoon"}, "--dungeon TheMoon"},
      {{"--headless", "--assets", Path("nowhere")}, "no assets folder"},
      {{"--headless", "--scene", "Nowhere"}, "Nowhere"},
      {{"save", "decode", Path("missing.dat")}, "cannot decode"},
  };
  for (const auto& [args, reason] : cases) {
    // The reason is the only line: the log keeps to its file.
    ::testing::internal::CaptureStderr();
    const Result r = Run(args);
    // Run gives the program its own err stream, so text captured here would have gone to the
    // process's stderr directly, past r.err.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << reason;
    EXPECT_EQ(r.code, 1) << reason;
    EXPECT_TRUE(OneLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(reason), std::string::npos) << r.err;
  }
  EXPECT_FALSE(eng::Files::Exists(dir / "data" / "gameData.dat")) << "a bad script stops before the game starts";
}

TEST_F(AppRunTest, HeadlessRunWritesAPortraitScreenshot) {
  const Result r = Run({"--headless", "--frames", "30", "--seed", "7", "--screenshot", Path("title.png")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(eng::Files::Exists(dir / "data" / "gameData.dat")) << "a new game was saved";
  // The game-state service is up before the first scene and hears it load.
  const std::string log = Log();
  const auto init = log.find("Init Persistent");
  ASSERT_NE(init, std::string::npos);
  EXPECT_LT(init, log.find("Loading scene MainMenuDungeon"));
  EXPECT_NE(log.find("PERSISTENT - OnSceneLoaded: MainMenuDungeon"), std::string::npos);

  eng::InstallSdlServices();
  const auto shot = eng::TextureStore::Instance().LoadFile(Path("title.png"));
  ASSERT_TRUE(shot);
  // Cross-multiplying checks the 9:16 shape without rounding: 1080 by 1920, for example, gives
  // 17280 on both sides.
  EXPECT_EQ(shot->Width() * 16, shot->Height() * 9);
  std::set<std::uint32_t> colours;
  const auto& px = shot->Pixels();
  // Samples every 97th pixel. The step is a multiple of 4, so i stays on the first byte of a
  // pixel, and i + 3 keeps the whole pixel in range. Counting stops at 64 colours, well past the
  // 16 that the check below has to exceed.
  for (std::size_t i = 0; i + 3 < px.size() && colours.size() < 64; i += 4 * 97) {
    // Packs the first three bytes into one key; the fourth is left out, so pixels that differ only
    // there count as one colour.
    colours.insert(std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2]);
  }
  EXPECT_GT(colours.size(), 16u) << "the title screen is drawn, not a blank frame";
}

TEST_F(AppRunTest, ScriptPlaysASessionIntoTheDungeon) {
  // A plain tap ends the session with an error when its name is not visible, as lost.txt shows
  // further down, whereas tap-if passes over it; NoSuchThing proves that. The tap after quit must
  // never be reached.
  eng::Files::WritePlain(Path("enter.txt"),
                         "wait 0.5\n"
                         "wait 4.5\n"
                         "tap MapButton\n"
                         "wait 0.8\n"
                         "tap ManorButton\n"
                         "wait 0.5\n"
                         "tap-if CloseButton\n"
                         "wait 0.5\n"
                         "tap StartGameButton\n"
                         "wait 0.5\n"
                         "tap ConfirmButton\n"
                         "tap-if NoSuchThing\n"
                         "wait 4\n"
                         "shot " + Path("floor.png") + "\n"
                         "quit\n"
                         "tap NeverReached\n");
  const Result r = Run({"--headless", "--seed", "11", "--script", Path("enter.txt")});
  ASSERT_EQ(r.code, 0) << r.err;
  // Held in memory because the replay writes its picture to the same path.
  const auto floor = eng::Files::ReadAll(Path("floor.png"));
  ASSERT_TRUE(floor);
  const std::string log = Log();
  EXPECT_NE(log.find("Loading scene Dungeon"), std::string::npos);
  EXPECT_EQ(log.find("NeverReached"), std::string::npos);

  // A seeded headless session replays exactly: the same floor, pixel for pixel.
  std::filesystem::remove_all(dir / "data");
  // With the data folder removed, the replay starts from a new game just as the first run did; a
  // save left over could change what is drawn.
  ASSERT_EQ(Run({"--headless", "--seed", "11", "--script", Path("enter.txt")}).code, 0);
  EXPECT_TRUE(eng::Files::ReadAll(Path("floor.png")) == floor) << "the replay drew another floor";

  // Frames asked for follow a script, unless it quits (the demo scene keeps this quick).
  eng::Files::WritePlain(Path("half.txt"), "wait 0.5\n");
  // Half a second is 30 frames at 1/60 s, and the wait is expected to take 31. Without quit the 30
  // requested frames follow, making 61; with quit they are dropped and 31 remain.
  eng::Files::WritePlain(Path("half-quit.txt"), "wait 0.5\nquit\n");
  ASSERT_EQ(Run({"--headless", "--scene", "Demo", "--frames", "30", "--script", Path("half.txt")}).code, 0);
  EXPECT_NE(Log().find("Frames run: 61"), std::string::npos) << "31 for the wait, then 30";
  ASSERT_EQ(Run({"--headless", "--scene", "Demo", "--frames", "30", "--script", Path("half-quit.txt")}).code, 0);
  EXPECT_NE(Log().find("Frames run: 31"), std::string::npos);

  // The headless clock keeps pace with the frames: sixty frames of 1/60 s are a
  // second, not sixty whole milliseconds of 16.
  ASSERT_EQ(Run({"--headless", "--scene", "Demo", "--frames", "60"}).code, 0);
  // Whole steps of 16 ms would add up to only 960 here, so 1000 shows that the fraction of each
  // frame is not lost.
  EXPECT_NE(Log().find("Headless clock moved 1000 ms"), std::string::npos) << Log();

  // A name that is not on screen stops the session with its line.
  eng::Files::WritePlain(Path("lost.txt"), "wait 0.1\ntap NoSuchButton\n");
  const Result lost = Run({"--headless", "--script", Path("lost.txt")});
  EXPECT_EQ(lost.code, 1);
  EXPECT_NE(lost.err.find("line 2: no visible element named \"NoSuchButton\""), std::string::npos) << lost.err;
}

// The long-session check's own run: the simulated player plays whole descents
// with every frame drawn, and the log carries the memory figures after each floor.
TEST_F(AppRunTest, AutoplayPlaysDescentsAndLogsTheMemoryAfterEachFloor) {
  const Result r = Run({"--headless", "--seed", "5", "--autoplay", "1", "--autoplay-step", "0.5"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string log = Log();
  EXPECT_NE(log.find("Long session - title: "), std::string::npos);
  // On failure only the last 3000 characters are printed; the size test keeps the subtraction from
  // wrapping on a shorter log.
  EXPECT_NE(log.find("Long session - done: 1 descents"), std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  EXPECT_NE(log.find(" 0 broken rules"), std::string::npos);
  EXPECT_NE(log.find("Long session - descent 1 in "), std::string::npos);
  EXPECT_TRUE(eng::Files::Exists(dir / "data" / "gameData.dat"));

  // One line per floor, numbered in turn, each with the figures the tool reads.
  int floors = 0;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Long session - floor ") == std::string::npos) continue;
    // Counted before the comparisons, so numbering must start at 1 and a skipped or repeated floor
    // fails at once. The text after each number keeps 1 from matching 12.
    ++floors;
    EXPECT_NE(line.find("Long session - floor " + std::to_string(floors) + " depth "), std::string::npos) << line;
    EXPECT_NE(line.find(" floors=" + std::to_string(floors) + " "), std::string::npos) << line;
    for (const char* key : {" rss_kib=", " pss_kib=", " heap_used_kib=", " cached_pictures=", " device_textures=",
                            " text_rasters=", " nodes="}) {
      const auto at = line.find(key);
      ASSERT_NE(at, std::string::npos) << key << " in " << line;
      // A sanitizer's allocator keeps no statistics malloc can report.
      if (std::string_view(key) == " heap_used_kib=" && !eng::Heap::GlibcAllocator()) continue;
      // stoll stops at the first character that is not part of the number, so the rest of the line
      // does not matter. Every figure must be above zero.
      EXPECT_GT(std::stoll(line.substr(at + std::string(key).size())), 0) << key << " in " << line;
    }
  }
  EXPECT_GE(floors, 2) << "a new player goes deeper than the first floor";
  // Ties the summary to the lines counted above: after three floor lines it must contain ", 3
  // floors, ".
  EXPECT_NE(log.find(", " + std::to_string(floors) + " floors, "), std::string::npos) << "the summary counts them all";
}

// Decodes a save the game has just written, encodes the result again and compares it with the
// file. This only works while encoding is repeatable, so anything random added to the format would
// break the comparison.
TEST_F(AppRunTest, SaveToolRoundTripsTheGamesOwnFile) {
  ASSERT_EQ(Run({"--headless", "--frames", "1"}).code, 0);
  const std::string save = Path("data/gameData.dat");
  const Result decoded = Run({"save", "decode", save}, false);
  ASSERT_EQ(decoded.code, 0) << decoded.err;
  EXPECT_NE(decoded.out.find("<D_PlayerBaseLife>50</D_PlayerBaseLife>"), std::string::npos);

  eng::Files::WritePlain(Path("game.xml"), decoded.out);
  const Result encoded = Run({"save", "encode", Path("game.xml")}, false);
  ASSERT_EQ(encoded.code, 0) << encoded.err;
  // The tool ends its output with a line break that the save file does not have, hence the added
  // "\n".
  EXPECT_EQ(encoded.out, *eng::Files::ReadAll(save) + "\n") << "the same tree enciphers to the same line";

  // The space and the exclamation mark lie outside the base64 alphabet. Nothing may reach out on
  // failure, so redirected output holds no half-decoded save.
  eng::Files::WritePlain(Path("junk.dat"), "not base64!");
  const Result junk = Run({"save", "decode", Path("junk.dat")}, false);
  EXPECT_EQ(junk.code, 1);
  EXPECT_TRUE(OneLine(junk.err)) << junk.err;
  EXPECT_EQ(junk.out, "");
}

// The scene has to be registered before Run, which looks it up by the name given to --scene. The
// handler throws during the tap; exit code 0 and a picture taken by a later command show that the
// exception did not end the session, and the log must still carry its message.
TEST_F(AppRunTest, FailingTapIsLoggedAndTheSessionGoesOn) {
  // A button whose handler fails the way a save on a full disk does.
  eng::SceneManager::Instance().Register("Failing", [](eng::Node& root) {
    auto* button = root.AddChild<eng::Button>("SaveButton");
    button->Rect().sizeDelta = {400.0f, 200.0f};
    button->OnClick.Subscribe([] { throw eng::FileError("cannot write gameData.dat: No space left on device"); });
  });
  eng::Files::WritePlain(Path("tap.txt"), "wait 0.1\ntap SaveButton\nwait 0.1\nshot " + Path("after.png") + "\n");
  const Result r = Run({"--headless", "--scene", "Failing", "--script", Path("tap.txt")});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(eng::Files::Exists(Path("after.png"))) << "the script went on after the failed tap";
  EXPECT_NE(Log().find("No space left on device"), std::string::npos);
}
