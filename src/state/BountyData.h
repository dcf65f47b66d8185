#pragma once

#include <string>

// Kill counter of one enemy kind, keyed by the enemy identifier's name.
class BountyData {
 public:
  std::string D_Key;
  int D_BountyCount = 0;
  int D_CollectedCount = 0;

  bool operator==(const BountyData&) const = default;
};
