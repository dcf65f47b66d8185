#pragma once
// Where the game-state service keeps the save tree instead of its file. The
// game installs none and keeps the enciphered file in the data folder; a tool
// that plays whole careers at speed installs a MemorySaveStore, so its saves
// cost a copy of the tree and never touch the player's disk.

#include <optional>
#include <string>

#include "state/GameData.h"

class SaveStore {
 public:
  virtual ~SaveStore() = default;
  // Whether a tree has been written since the store was made or last emptied.
  virtual bool HasData() const = 0;
  virtual void Write(const GameData& tree) = 0;
  // The last tree written; nullopt and the reason when there is none.
  virtual std::optional<GameData> Read(std::string* error) const = 0;
  virtual void Remove() = 0;
};
