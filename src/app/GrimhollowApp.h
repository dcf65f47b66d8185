#pragma once
// The program: reads the command line, prepares the data folder, opens a
// window or the headless platform, builds the game and runs the frame loop.
// Run may be called more than once in a process (tests do); it leaves the
// engine as it found it.

#include <iosfwd>

class GrimhollowApp {
 public:
  // The exit status: 0 success, 1 bad input (one line on `err`), 2 usage.
  static int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
};
