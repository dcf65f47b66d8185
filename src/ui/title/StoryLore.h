#pragma once
// The story book's texts, kept in a designer-editable table (assets/data/StoryLore.csv):
// one cover row ("Cover", difficulty 0) and one page per dungeon and difficulty 1 to 5.
// Columns: Dungeon, Difficulty, Title, Lore.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dungeon/Dungeons.h"

struct StoryLoreEntry {
  std::optional<Dungeons::DungeonType> dungeon;  // empty for the cover
  int difficulty = 0;
  std::string title;
  std::string lore;
};

class StoryLore {
 public:
  static constexpr const char* kAssetPath = "data/StoryLore.csv";
  static constexpr const char* kCoverName = "Cover";
  static constexpr int kDifficulties = 5;

  // Reads the table's text; every fault (bad quoting, unknown dungeon, bad difficulty, empty
  // text, a second row for the same page) goes to `errors` as one line and its row is skipped.
  static StoryLore Parse(std::string_view text, std::vector<std::string>* errors = nullptr);
  // The shipped table, faults logged; a missing file gives an empty book (pages then say so).
  static StoryLore Load();

  const StoryLoreEntry* Find(Dungeons::DungeonType dungeon, int difficulty) const;
  const StoryLoreEntry* Cover() const;
  const std::vector<StoryLoreEntry>& Entries() const { return _entries; }

 private:
  std::vector<StoryLoreEntry> _entries;
};
