/*
 * Turns the story table into entries that are looked up by a linear scan. Load reads the asset,
 * hands its text to Parse and logs the faults that come back; Parse adds a row only after its
 * checks pass in turn, so a bad row yields one fault. Find and Cover return pointers into the
 * book's own vector, valid only while that book lives unchanged.
 */
#include "ui/title/StoryLore.h"

#include <charconv>

#include "data/CsvReader.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"

namespace {
// The whole text must be a number: "3x", " 3" and an empty cell all fail. After "3x" `out` already
// holds 3, so use it only on true.
bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

StoryLore StoryLore::Parse(std::string_view text, std::vector<std::string>* errors) {
  StoryLore book;
  auto fault = [errors](int line, const std::string& what) {
    if (errors != nullptr) errors->push_back("line " + std::to_string(line) + ": " + what);
  };
  std::string parseError;
  // Bad quoting fails the table as a whole, so the book comes back empty.
  const auto rows = CsvReader::Parse(text, &parseError);
  if (!rows) {
    if (errors != nullptr) errors->push_back(parseError);
    return book;
  }
  bool header = true;
  for (const CsvRow& row : *rows) {
    // Only the first row can be a header; without "Dungeon" in its first cell it is read as data.
    if (header) {
      header = false;
      if (!row.cells.empty() && row.cells[0] == "Dungeon") continue;
    }
    if (row.cells.size() != 4) {
      fault(row.line, "expected 4 cells (Dungeon, Difficulty, Title, Lore), found " + std::to_string(row.cells.size()));
      continue;
    }
    StoryLoreEntry entry;
    const std::string& dungeon = row.cells[0];
    if (dungeon != kCoverName) {
      entry.dungeon = EnumFromName<Dungeons::DungeonType>(dungeon);
      if (!entry.dungeon) {
        fault(row.line, "unknown dungeon \"" + dungeon + "\"");
        continue;
      }
    }
    // The cover accepts exactly 0, a dungeon 1 to kDifficulties.
    const int low = entry.dungeon ? 1 : 0;
    const int high = entry.dungeon ? kDifficulties : 0;
    if (!ParseInt(row.cells[1], entry.difficulty) || entry.difficulty < low || entry.difficulty > high) {
      fault(row.line, "difficulty \"" + row.cells[1] + "\" must be " +
                          (entry.dungeon ? std::string("1 to 5") : std::string("0 for the cover")));
      continue;
    }
    entry.title = row.cells[2];
    entry.lore = row.cells[3];
    if (entry.title.empty() || entry.lore.empty()) {
      fault(row.line, "the title and the lore must not be empty");
      continue;
    }
    // The first accepted row wins; a row skipped earlier does not block a later one.
    const bool twice = entry.dungeon ? book.Find(*entry.dungeon, entry.difficulty) != nullptr : book.Cover() != nullptr;
    if (twice) {
      fault(row.line, "a second row for " + dungeon + " " + row.cells[1]);
      continue;
    }
    book._entries.push_back(std::move(entry));
  }
  return book;
}

StoryLore StoryLore::Load() {
  const auto text = eng::AssetStore::ReadText(kAssetPath);
  if (!text) {
    eng::Log::Error(std::string("Story book - cannot read ") + kAssetPath + "; its pages stay blank");
    return {};
  }
  std::vector<std::string> errors;
  StoryLore book = Parse(*text, &errors);
  for (const std::string& error : errors) eng::Log::Error(std::string("Story book - ") + kAssetPath + " " + error);
  return book;
}

const StoryLoreEntry* StoryLore::Find(Dungeons::DungeonType dungeon, int difficulty) const {
  for (const StoryLoreEntry& entry : _entries) {
    // An empty optional equals no dungeon, so the cover never matches.
    if (entry.dungeon == dungeon && entry.difficulty == difficulty) return &entry;
  }
  return nullptr;
}

const StoryLoreEntry* StoryLore::Cover() const {
  for (const StoryLoreEntry& entry : _entries) {
    if (!entry.dungeon) return &entry;
  }
  return nullptr;
}
