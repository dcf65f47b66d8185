#pragma once
// The developer and QA entry "--dungeon TYPE[:DEPTH]": start a descent at once.

#include <optional>
#include <string>
#include <string_view>

#include "dungeon/Dungeons.h"

class DungeonEntry {
 public:
  struct Request {
    Dungeons::DungeonType dungeon = Dungeons::DungeonType::TheHauntedHouse;
    int depth = 1;
  };

  static constexpr int kMaxDepth = 999;

  // "TheCaves", "TheCaves:7" (names as in the save data, any letter case).
  // nullopt, with the reason in `error`, for anything else.
  static std::optional<Request> Parse(std::string_view arg, std::string* error = nullptr);

  // Selects the dungeon, puts the player at the depth and enters it through the
  // game-state service (full life, the depth's event, the scene change). Returns
  // an error text for the player, or the empty text when the descent has begun.
  static std::string StartFromCommandLine(std::string_view arg);
};
