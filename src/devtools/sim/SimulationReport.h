#pragma once
// The figures of a balance run and the designers' targets, passed or failed:
// per dungeon the descents until its boss first falls, where first descents end,
// coins per descent, when each building reaches each level, and the stretch and
// coin-use targets. Printed as plain text; every descent as CSV on request.

#include <iosfwd>
#include <string>
#include <vector>

#include "devtools/sim/CareerSimulator.h"

class SimulationReport {
 public:
  struct Target {
    std::string name;
    std::string measured;
    bool pass = false;
  };

  SimulationReport(const SimSettings& settings, std::vector<CareerSimulator::Career> careers, int invariantFailures,
                   std::vector<std::string> firstFailures);

  void Print(std::ostream& out) const;
  // One row per descent, with a header.
  void WriteCsv(std::ostream& out) const;

  const std::vector<Target>& Targets() const { return _targets; }
  const std::vector<CareerSimulator::Career>& Careers() const { return _careers; }
  int TotalDescents() const;

  // Median and quartiles of whole values (lower quartile, median, upper quartile);
  // all 0 for no values.
  struct Spread {
    double low = 0, median = 0, high = 0;
    int count = 0;
  };
  static Spread SpreadOf(std::vector<double> values);

 private:
  void Evaluate();
  Spread BossFall(int dungeon, int difficulty) const;

  SimSettings _settings;
  std::vector<CareerSimulator::Career> _careers;
  int _invariantFailures = 0;
  std::vector<std::string> _firstFailures;
  std::vector<Target> _targets;
};
