#pragma once
// A save kept in memory: the last tree written, as it was written.

#include <optional>
#include <string>

#include "state/SaveStore.h"

class MemorySaveStore : public SaveStore {
 public:
  bool HasData() const override { return _tree.has_value(); }
  void Write(const GameData& tree) override;
  std::optional<GameData> Read(std::string* error) const override;
  void Remove() override { _tree.reset(); }
  // Trees written so far.
  int Writes() const { return _writes; }

 private:
  std::optional<GameData> _tree;
  int _writes = 0;
};
