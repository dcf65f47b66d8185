#pragma once
// One career's figures as lines of text, so that careers played in separate
// processes (`simulate --jobs`) come back to the one report.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "devtools/sim/CareerSimulator.h"

class CareerFile {
 public:
  struct Entry {
    CareerSimulator::Career career;
    std::vector<std::string> failures;  // the first broken rules, as the checks wrote them
  };
  static void Write(std::ostream& out, const Entry& entry);
  // nullopt for a text that is not one whole career.
  static std::optional<Entry> Read(std::istream& in);
};
