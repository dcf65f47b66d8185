#pragma once
// "grimhollow report enemies": the enemy scaling report on the terminal, one
// line per enemy as plain text or CSV. Reads the tables of the assets folder
// set before the call; never touches the save, the preferences or the log file.

#include <iosfwd>
#include <string>

class EnemyReportCommand {
 public:
  struct Request {
    std::string dungeon;  // a dungeon identifier name (TheCaves)
    int depth = 1;
    int difficulty = 1;
    bool csv = false;
  };

  static constexpr int kMaxDepth = 999;

  // 0 when printed; 1 (one line on `err`) when the tables cannot be read; 2 for
  // a request outside the tables (a dungeon, depth or difficulty that is not there).
  static int Run(const Request& request, std::ostream& out, std::ostream& err);
};
