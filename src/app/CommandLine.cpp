/*
 * Turns argv into an AppOptions or an exit status. Parse declares the options and subcommands with
 * CLI11, sorts the developer ones into their own help groups, parses once, then fills in the
 * fields that depend on whether something was given. Other options are bound straight to fields of
 * AppOptions, so the defaults there hold when the user does not name them. CLI11 throws for help
 * and for mistakes alike, and the catch blocks turn that into text on `out` or one line on `err`.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <array>
#include <ostream>
#include <vector>

#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "devtools/EnemyReport.h"
#include "engine/core/App.h"

namespace {

// The player's options come first in --help; these serve testers and developers.
constexpr const char* kDeveloperGroup = "Developer and QA options";
// Matched against the program's own options only, so a subcommand's options, such as the report's
// --dungeon, need no entry here.
constexpr std::array<const char*, 10> kDeveloperOptions = {
    "--seed",  "--headless", "--frames", "--screenshot", "--script",
    "--dungeon", "--scene",  "--debug",  "--autoplay",   "--autoplay-step",
};
constexpr std::array<const char*, 3> kDeveloperCommands = {"save", "report", "simulate"};

constexpr const char* kScriptHelp =
    "Session script lines: wait SECONDS | tap X Y | tap NAME | tap-if NAME | key NAME |\n"
    "shot FILE.png | quit. Blank lines and lines starting with # are skipped.\n"
    "Exit status: 0 success, 1 bad input, 2 usage.";

// CLI11 reports some mistakes (an unknown "--frames" on a subcommand, ...) by
// name only; one line is what a caller can show.
std::string OneLine(std::string text) {
  // Line breaks become spaces and trailing spaces go: "bad\nvalue\n" ends as "bad value".
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Declares, groups, parses, then finishes `options` by hand. After a usage error `options` may be
// partly filled, so the caller has to stop on any returned status.
std::optional<int> CommandLine::Parse(int argc, const char* const* argv, AppOptions& options, std::ostream& out,
                                      std::ostream& err) {
  // The name is given here, so usage text does not depend on argv[0], which is skipped below.
  CLI::App cli("Grimhollow: a dungeon crawler.", "grimhollow");
  cli.footer(kScriptHelp);

  bool version = false;
  cli.add_flag("--version", version, "Print the version and exit");
  cli.add_option("--data-dir", options.dataDir, "Private data folder (save file, preferences, log)")
      ->type_name("DIR");
  cli.add_option("--assets", options.assetsDir, "Assets folder")->type_name("DIR");
  // Seed and frames go through locals because their AppOptions fields are optional: "--seed 0"
  // must stay distinct from no seed at all, for which a game run picks its own.
  std::uint32_t seed = 0;
  CLI::Option* seedOption = cli.add_option("--seed", seed, "Seed of the random source")->type_name("N");
  CLI::Option* headless = cli.add_flag("--headless", options.headless, "Run without a window");
  int frames = 0;
  // Without --headless this is a usage error. Zero is accepted and differs from leaving the option
  // out, which runs one frame when there is no script.
  CLI::Option* framesOption = cli.add_option("--frames", frames, "Headless: frames of 1/60 s to run")
                                  ->type_name("N")
                                  ->check(CLI::Range(0, 100'000'000))
                                  ->needs(headless);
  cli.add_option("--screenshot", options.screenshot, "Headless: write the last frame as a PNG")
      ->type_name("FILE.png")
      ->needs(headless)
      ->check([](const std::string& file) -> std::string {
        // More than four characters are required, so a bare ".png" fails while "a.PNG" passes, the
        // case being folded first. The cast to unsigned char is needed because std::tolower is
        // undefined for negative values.
        if (file.size() > 4) {
          std::string ext = file.substr(file.size() - 4);
          for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
          if (ext == ".png") return {};
        }
        // For a CLI11 check a returned text is the failure message and an empty string means the
        // value passed.
        return "the screenshot must be a .png file";
      });
  cli.add_option("--script", options.script, "Play a session script")->type_name("FILE");
  cli.add_option("--dungeon", options.dungeon, "Start a descent at once (TheCaves, TheCaves:7, ...)")
      ->type_name("TYPE[:DEPTH]");
  cli.add_option("--scene", options.scene, "Open this registered scene instead of the title (Demo, EnemyReport)")
      ->type_name("NAME");
  cli.add_flag("--debug", options.debug,
               "Give every floor the hidden developer panel (F12, the backquote key or a long press on the depth "
               "label shows it)");

  // The range starts at 1 because 0 in AppOptions means the player plays. The four options
  // excluded below must already be declared, since get_option throws for an unknown name.
  CLI::Option* autoplay =
      cli.add_option("--autoplay", options.autoplay,
                     "The simulated player plays this many descents, every frame drawn, and the log gets the "
                     "process's memory after each floor (long-session checks)")
          ->type_name("DESCENTS")
          ->check(CLI::Range(1, 100'000));
  // The lower bound keeps game time moving. At 0.1 a game second takes 10 frames, against 60 at a
  // player's pace.
  cli.add_option("--autoplay-step", options.autoplayStep,
                 "Game seconds of each frame the simulated player plays (default 0.1; a player's frame is 1/60)")
      ->type_name("SECONDS")
      ->check(CLI::Range(0.001f, 1.0f))
      ->needs(autoplay);
  // The simulated player starts on the title and decides everything itself.
  for (const char* other : {"--script", "--dungeon", "--scene", "--frames"}) autoplay->excludes(cli.get_option(other));

  CLI::App* save = cli.add_subcommand("save", "Turn a save file into its XML (decode) and back (encode)");
  save->fallthrough();  // the program's own options may follow "save decode FILE"
  std::string mode;
  save->add_option("mode", mode, "decode or encode")->required()->check(CLI::IsMember({"decode", "encode"}));
  save->add_option("file", options.saveFile, "The file to read")->required()->type_name("FILE");

  CLI::App* report = cli.add_subcommand("report", "Print a designer report and exit");
  // A plain "report" is a usage error; it needs the name of a report after it.
  report->require_subcommand(1);
  report->fallthrough();  // --assets may follow
  CLI::App* enemies = report->add_subcommand("enemies", "The scaled stats of every enemy of a dungeon at a depth");
  enemies->fallthrough();
  EnemyReportCommand::Request enemyReport;
  std::vector<std::string> dungeonNames;
  // The allowed names come from the enum's own table, so a new dungeon is accepted without a
  // change here. None is left out and therefore refused.
  for (const auto& [value, name] : EnumEntriesOf<DungeonDataIdentifier>()) {
    if (value != DungeonDataIdentifier::None) dungeonNames.emplace_back(name);
  }
  // Separate from the program's --dungeon: it fills the report request and takes a type without
  // ":DEPTH".
  enemies->add_option("--dungeon", enemyReport.dungeon, "The dungeon (TheHauntedHouse, TheCaves, ...)")
      ->type_name("TYPE")
      ->required()
      ->check(CLI::IsMember(dungeonNames));
  enemies->add_option("--depth", enemyReport.depth, "The depth")
      ->type_name("N")
      ->required()
      ->check(CLI::Range(1, EnemyReportCommand::kMaxDepth));
  enemies->add_option("--difficulty", enemyReport.difficulty, "The dungeon's difficulty")
      ->type_name("D")
      ->required()
      ->check(CLI::Range(EnemyReport::kMinDifficulty, EnemyReport::kMaxDifficulty));
  enemies->add_flag("--csv", enemyReport.csv, "Comma-separated values with a header line");

  // The balance simulator. Kept in its own block: the developer tools add theirs apart.
  CLI::App* simulate = cli.add_subcommand("simulate", "Play whole careers headless and print the balance report");
  simulate->fallthrough();  // --seed belongs to the program
  simulate->add_option("--careers", options.simulateCareers, "Careers to play")
      ->required()
      ->type_name("N")
      ->check(CLI::Range(1, 1'000'000));
  simulate->add_option("--descents", options.simulateDescents, "Descents at most per career (default 400)")
      ->type_name("M")
      ->check(CLI::Range(1, 100'000));
  simulate->add_option("--skill", options.simulateSkill, "The player's fixed skill at the quests, 0 to 1 (default 0.6)")
      ->type_name("P")
      ->check(CLI::Range(0.0, 1.0));
  simulate->add_option("--jobs", options.simulateJobs, "Careers played at once, each in its own process (default 1)")
      ->type_name("J")
      ->check(CLI::Range(1, 256));
  simulate->add_option("--csv", options.simulateCsv, "Also write every descent as CSV")->type_name("FILE");

  // Grouped by name once everything is declared, so an option added later
  // only needs its name in the lists above.
  cli.get_help_ptr()->group("Options");
  for (CLI::Option* option : cli.get_options()) {
    for (const char* name : kDeveloperOptions) {
      if (option->check_name(name)) option->group(kDeveloperGroup);
    }
  }
  // The empty filter asks for every declared subcommand; without an argument CLI11 would return
  // only the parsed ones, and nothing is parsed yet.
  for (CLI::App* command : cli.get_subcommands({})) {
    for (const char* name : kDeveloperCommands) {
      if (command->get_name() == name) command->group("Developer and QA commands");
    }
  }

  std::vector<std::string> args;
  // "grimhollow save decode F" becomes {F, decode, save}.
  for (int i = argc - 1; i >= 1; --i) args.emplace_back(argv[i]);  // CLI11 wants them reversed
  try {
    // The help exceptions derive from ParseError, so their handlers must stay ahead of the general
    // one or --help would end as a usage error.
    cli.parse(args);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return kSuccess;
  } catch (const CLI::CallForAllHelp&) {
    out << cli.help("", CLI::AppFormatMode::All);
    return kSuccess;
  } catch (const CLI::ParseError& e) {
    // One line, like every other failure.
    err << "grimhollow: " << OneLine(e.what()) << " (see grimhollow --help)\n";
    return kUsage;
  }

  // Checked after parsing, so a mistake elsewhere on the line wins over --version.
  if (version) {
    out << "grimhollow " << eng::App::Version() << "\n";
    return kSuccess;
  }
  if (seedOption->count() > 0) options.seed = seed;
  if (framesOption->count() > 0) options.frames = frames;
  // Set only when the subcommand was used, because a filled request is what makes the program
  // print the report.
  if (enemies->parsed()) options.enemyReport = enemyReport;
  options.simulate = simulate->parsed();
  // The membership check on `mode` leaves only two values, so anything but "decode" is "encode".
  if (save->parsed()) options.save = mode == "decode" ? AppOptions::SaveMode::Decode : AppOptions::SaveMode::Encode;
  if (!options.dungeon.empty() && !options.scene.empty()) {
    err << "grimhollow: --dungeon and --scene exclude each other (see grimhollow --help)\n";
    return kUsage;
  }
  return std::nullopt;
}
