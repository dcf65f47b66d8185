#pragma once
// The `simulate` command: plays the careers, draws a progress bar on request,
// prints the report and writes the CSV.

#include <functional>
#include <iosfwd>

#include "devtools/sim/SimSettings.h"

class SimulationReport;

class BalanceRun {
 public:
  // 0 when the run completed (whatever the targets say), 1 when the CSV could not
  // be written or the run stopped on a failure (one line on `err`).
  static int Run(const SimSettings& settings, const std::function<void()>& registerGame, std::ostream& out,
                 std::ostream& err);
  // The careers played and measured, without printing (tests and benchmarks).
  static SimulationReport Simulate(const SimSettings& settings, const std::function<void()>& registerGame,
                                   std::ostream* progress = nullptr);

 private:
  static SimulationReport SimulateInParallel(const SimSettings& settings, const std::function<void()>& registerGame,
                                             std::ostream* progress);
};
