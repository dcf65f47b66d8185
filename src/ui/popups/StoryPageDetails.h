#pragma once
// The extra data of the story-book dialog: which dungeon's story, up to which difficulty.

#include "dungeon/Dungeons.h"

struct StoryPageDetails {
  int difficulty = 1;
  Dungeons::DungeonType dungeon = Dungeons::DungeonType::TheHauntedHouse;
};
