#pragma once
// The game's scenes, on their own so the music can name one without the game state
// (Persistent, which plays the music). Persistent::Scenes is this.

#include "data/EnumNames.h"

struct GameScenes {
  enum class Scenes : int {
    None = 0,
    MainMenuDungeon = 1,
    Dungeon = 2,
  };
};

template <>
struct EnumNameTable<GameScenes::Scenes> {
  static constexpr EnumEntries<GameScenes::Scenes, 3> entries{{
      {GameScenes::Scenes::None, "None"},
      {GameScenes::Scenes::MainMenuDungeon, "MainMenuDungeon"},
      {GameScenes::Scenes::Dungeon, "Dungeon"},
  }};
};
