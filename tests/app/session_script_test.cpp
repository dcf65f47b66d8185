/*
 * Checks the text format of session scripts and the runner that plays them. The parser tests turn
 * text into commands with their line numbers, or into an error that names the bad line. The runner
 * tests feed parsed scripts to a fake host, which logs taps, keys, screenshots and frames in one
 * list, so the order of commands and the frames between them can be read from that log. The fake's
 * frame loop moves its game and real clocks, so no test waits on actual time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "app/SessionScript.h"

using Op = SessionScript::Op;

TEST(SessionScript, ReadsEveryKindOfLine) {
  const auto script = SessionScript::Parse(
      "# a comment\n"
      "\n"
      "wait 1.5\n"
      "  tap 540 960.5  \r\n"
      "tap PlayButton\n"
      "tap Dungeon Button 2\n"
      "tap 07\n"
      "tap-if TutorialClose\n"
      "key Escape\n"
      "shot out/title.PNG\n"
      "quit");
  ASSERT_TRUE(script);
  const auto& c = script->Commands();
  ASSERT_EQ(c.size(), 9u);
  EXPECT_EQ(c[0].op, Op::Wait);
  EXPECT_DOUBLE_EQ(c[0].seconds, 1.5);
  EXPECT_EQ(c[0].line, 3);
  // This line is indented and ends in spaces and a carriage return, none of which may leak into
  // the numbers.
  EXPECT_EQ(c[1].op, Op::TapAt);
  EXPECT_FLOAT_EQ(c[1].x, 540.0f);
  EXPECT_FLOAT_EQ(c[1].y, 960.5f);
  EXPECT_EQ(c[2].op, Op::TapName);
  EXPECT_EQ(c[2].text, "PlayButton");
  EXPECT_EQ(c[3].text, "Dungeon Button 2") << "names may hold spaces";
  EXPECT_EQ(c[4].op, Op::TapName);
  EXPECT_EQ(c[4].text, "07") << "one word is a name, even a board cell's digits";
  EXPECT_EQ(c[5].op, Op::TapIfName);
  EXPECT_EQ(c[6].op, Op::Key);
  EXPECT_EQ(c[6].text, "Escape");
  EXPECT_EQ(c[7].op, Op::Shot);
  // The extension is accepted in upper case, and the path keeps its spelling.
  EXPECT_EQ(c[7].text, "out/title.PNG");
  EXPECT_EQ(c[8].op, Op::Quit);
  EXPECT_EQ(c[8].line, 11);
}

TEST(SessionScript, BadLineIsReportedWithItsNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "line 1: unknown command \"jump\""},
      {"wait 1\n# fine\n\nwait soon", "line 4: "},
      {"wait", "line 1: "},
      {"wait -1", "line 1: "},
      {"wait 1e9", "line 1: "},
      {"wait nan", "line 1: "},
      {"tap", "line 1: "},
      {"tap 10 x", "line 1: "},
      {"tap 1 2 3", "line 1: "},
      {"tap-if 10 20", "line 1: "},
      {"tap 1e300 5", "line 1: "},
      {"key", "line 1: "},
      {"key Left Right", "line 1: "},
      {"shot", "line 1: "},
      {"shot title.jpg", "line 1: "},
      {"quit now", "line 1: "},
      {"tap A\nTAP B", "line 2: "},
  };
  for (const auto& [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(SessionScript::Parse(text, &error)) << text;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " -> " << error;
  }
}

TEST(SessionScript, OneWordAfterTapIsAlwaysAName) {
  // The board's cells are named by their index, "00" to "39".
  const std::pair<const char*, Op> cases[] = {
      {"tap 00", Op::TapName}, {"tap 39", Op::TapName}, {"tap-if 07", Op::TapIfName},
      {"tap 1.5", Op::TapName}, {"tap 12 30", Op::TapAt},
  };
  for (const auto& [text, op] : cases) {
    const auto script = SessionScript::Parse(text);
    ASSERT_TRUE(script) << text;
    EXPECT_EQ(script->Commands().front().op, op) << text;
    if (op != Op::TapAt) {
      // The expected name is what follows the first space, so "tap-if 07" must give "07" with its
      // leading zero.
      EXPECT_EQ(script->Commands().front().text, std::string(text).substr(std::string(text).find(' ') + 1));
    }
  }
}

namespace {
// Stands in for the game: frames move both clocks by 1/60 s times the scale.
struct FakeHost : ScriptHost {
  double game = 0.0, real = 0.0, scale = 1.0;
  std::vector<std::string> calls;
  // Names that TapNamed can find. Any other name returns false and leaves no entry in the log.
  std::vector<std::string> present = {"Play"};
  bool shotsWork = true;

  double GameTime() const override { return game; }
  double RealTime() const override { return real; }
  // Coordinates are cut to whole numbers, so "tap 1 2" is logged as "tap 1,2".
  void TapAt(eng::Vec2 p) override { calls.push_back("tap " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y))); }
  bool TapNamed(const std::string& name) override {
    if (std::find(present.begin(), present.end(), name) == present.end()) return false;
    calls.push_back("tap " + name);
    return true;
  }
  void Key(const std::string& name) override { calls.push_back("key " + name); }
  bool Screenshot(const std::string& file, std::string* error) override {
    if (!shotsWork) {
      *error = "disk full";
      return false;
    }
    calls.push_back("shot " + file);
    return true;
  }
  // Runs frames until the runner is done; returns how many ran.
  int Run(ScriptRunner& runner, int limit = 100000) {
    int frames = 0;
    // The limit ends the loop for a script that never finishes. The frame marker follows
    // BeforeFrame, so commands appear in the log ahead of the frame they run in.
    while (!runner.Finished() && frames < limit) {
      runner.BeforeFrame();
      calls.push_back("frame");
      game += scale / 60.0;
      real += 1.0 / 60.0;
      ++frames;
    }
    return frames;
  }
};

SessionScript Script(const char* text) {
  std::string error;
  auto s = SessionScript::Parse(text, &error);
  EXPECT_TRUE(s) << error;
  // A failed parse is already reported above; the empty script lets the calling test carry on
  // without reading an empty optional.
  return s ? *s : SessionScript();
}

int CountFrames(const std::vector<std::string>& calls, const std::string& from, const std::string& to) {
  auto a = std::find(calls.begin(), calls.end(), from);
  // The search for the end starts at the first entry found, so an earlier match is ignored. If the
  // end never appears, the frames up to the end of the log are counted.
  auto b = std::find(a, calls.end(), to);
  return static_cast<int>(std::count(a, b, std::string("frame")));
}
}  // namespace

TEST(ScriptRunner, WaitsInGameTimeBetweenCommands) {
  FakeHost host;
  ScriptRunner runner(Script("tap 1 2\nwait 1\ntap Play\nkey Escape\nwait 0.5\nshot a.png"), host);
  host.Run(runner);
  EXPECT_FALSE(runner.Failed());
  EXPECT_FALSE(runner.QuitAsked());
  EXPECT_EQ(CountFrames(host.calls, "tap 1,2", "tap Play"), 60) << "one second is 60 frames";
  EXPECT_EQ(CountFrames(host.calls, "key Escape", "shot a.png"), 30);
  // Commands between waits run before the same frame.
  auto play = std::find(host.calls.begin(), host.calls.end(), "tap Play");
  ASSERT_NE(play + 1, host.calls.end());
  EXPECT_EQ(*(play + 1), "key Escape");

  // Slow motion stretches a wait; a stopped game clock falls back to real time.
  FakeHost slow;
  slow.scale = 0.5;
  ScriptRunner slowRunner(Script("wait 1"), slow);
  // At half speed one game second takes 120 frames. The wait is seen to be over before frame 121,
  // which Run still counts. The paused case gives 60 + 1 in the same way, on the real clock.
  EXPECT_EQ(slow.Run(slowRunner), 121);
  FakeHost paused;
  paused.scale = 0.0;
  ScriptRunner pausedRunner(Script("wait 1"), paused);
  EXPECT_EQ(paused.Run(pausedRunner), 61);
}

TEST(ScriptRunner, StopsAtTheFirstFailureOrQuit) {
  FakeHost host;
  ScriptRunner runner(Script("tap-if Missing\ntap Play\n\ntap Missing\ntap Play"), host);
  host.Run(runner);
  EXPECT_TRUE(runner.Failed());
  EXPECT_EQ(runner.Error(), "line 4: no visible element named \"Missing\"");
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "tap Play"), 1) << "nothing after the failure runs";

  FakeHost broken;
  broken.shotsWork = false;
  ScriptRunner shot(Script("wait 0.1\nshot x.png"), broken);
  broken.Run(shot);
  // The runner puts the line number and file in front of the host's own reason.
  EXPECT_EQ(shot.Error(), "line 2: cannot write the screenshot x.png: disk full");

  FakeHost quitter;
  ScriptRunner quit(Script("quit\ntap Play"), quitter);
  quitter.Run(quit);
  EXPECT_TRUE(quit.QuitAsked());
  EXPECT_FALSE(quit.Failed());
  EXPECT_EQ(std::count(quitter.calls.begin(), quitter.calls.end(), "tap Play"), 0);
}
