/*
 * Copies the tree in and out, so later edits of the caller's tree leave the save unchanged.
 */
#include "state/MemorySaveStore.h"

void MemorySaveStore::Write(const GameData& tree) {
  _tree = tree;
  ++_writes;
}

std::optional<GameData> MemorySaveStore::Read(std::string* error) const {
  if (!_tree && error != nullptr) *error = "nothing has been saved";
  return _tree;
}
