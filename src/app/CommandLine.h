#pragma once
// The command line of the game (tests and tools rely on it staying stable):
//
//   grimhollow [--data-dir DIR] [--assets DIR] [--seed N]
//   grimhollow --headless --frames N [--screenshot FILE.png]
//   grimhollow --script FILE
//   grimhollow --dungeon TYPE[:DEPTH]
//   grimhollow save decode FILE | save encode FILE
//   grimhollow --debug ...                 (the hidden developer panel on every floor)
//   grimhollow --scene NAME                (Demo, EnemyReport)
//   grimhollow --autoplay DESCENTS [--autoplay-step SECONDS]   (the simulated player plays on, memory logged per floor)
//   grimhollow report enemies --dungeon TYPE --depth N --difficulty D [--csv]
//   grimhollow simulate --careers N [--seed S] [--descents M] [--skill P] [--jobs J] [--csv FILE]
//   grimhollow --help | --version

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "devtools/EnemyReportCommand.h"

struct AppOptions {
  std::string dataDir;     // empty: the default data folder
  std::string assetsDir;   // empty: the build's assets folder
  std::optional<std::uint32_t> seed;
  bool headless = false;
  std::optional<int> frames;  // headless frames of 1/60 s
  std::string screenshot;     // headless: a PNG of the last frame
  std::string script;         // session script file
  std::string dungeon;        // TYPE[:DEPTH]
  std::string scene;          // a registered scene to open instead of the title ("Demo", "EnemyReport")
  bool debug = false;         // every floor carries the developer panel
  int autoplay = 0;           // descents the simulated player plays in the window (0: the player plays)
  float autoplayStep = 0.1f;  // game seconds of each of its drawn frames
  std::optional<EnemyReportCommand::Request> enemyReport;  // "report enemies": print and exit

  enum class SaveMode { None, Decode, Encode };
  SaveMode save = SaveMode::None;
  std::string saveFile;

  // The balance simulator (`simulate`): careers played headless, nothing saved.
  bool simulate = false;
  int simulateCareers = 0;
  int simulateDescents = 400;
  std::string simulateCsv;
  double simulateSkill = 0.6;
  int simulateJobs = 1;
};

class CommandLine {
 public:
  // Exit status of the program. 0 success, 1 bad input, 2 usage.
  static constexpr int kSuccess = 0;
  static constexpr int kBadInput = 1;
  static constexpr int kUsage = 2;

  // Fills `options`. Returns an exit status when the program is done already:
  // 0 after --help or --version (printed on `out`), 2 after a usage error (the
  // reason and a hint on `err`). nullopt when the game should run.
  static std::optional<int> Parse(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                  std::ostream& err);
};
