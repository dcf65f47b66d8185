#pragma once
// The cell template of the board: a dark backing, the picture (fog while
// hidden), the cell's extras and an invisible tap target over all of it.

#include <memory>
#include <string>

#include "dungeon/Tile.h"
#include "engine/ui/Texture.h"

class DungeonCellBuilder {
 public:
  // A new cell under `parent`; `fog` replaces the usual fog picture when given.
  static eng::Node* Build(eng::Node& parent, const std::string& name, std::shared_ptr<eng::Texture> fog);
  // The parts of a cell made by Build.
  static Tile::CellParts PartsOf(eng::Node* cell);
  static constexpr const char* kFogTexture = "Textures/fog";
  static constexpr const char* kVolcanoFogTexture = "Textures/fogVolcano";
};
