#pragma once
// The cell template of the board: a dark backing (the cell node itself), the
// picture (fog while hidden), the cell's extras and an invisible tap target
// over all of it.

#include <memory>
#include <string>

#include "dungeon/Dungeons.h"
#include "dungeon/Tile.h"
#include "engine/ui/Texture.h"

class DungeonCellBuilder {
 public:
  // A new cell under `parent`; `fog` replaces the usual fog picture when given.
  // `parts`, when given, receives what PartsOf would find.
  static eng::Node* Build(eng::Node& parent, const std::string& name, std::shared_ptr<eng::Texture> fog,
                          Tile::CellParts* parts = nullptr);
  // The parts of a cell made by Build.
  static Tile::CellParts PartsOf(eng::Node* cell);
  static constexpr const char* kFogTexture = "Textures/fog";
  static constexpr const char* kVolcanoFogTexture = "Textures/fogVolcano";
  // Each dungeon's own fog ("Textures/fog" + the dungeon's name; the volcano's
  // keeps its older name), so a floor's hidden cells say where the player is.
  static std::string FogTextureFor(Dungeons::DungeonType dungeon);
};
