#pragma once

#include <string>
#include <vector>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the LayoutData table; shared and read-only once loaded.
// Cells are numbered row * 5 + column on the 5 x 8 board.
class LayoutDataRecord {
 public:
  using IdentifierType = LayoutDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::LayoutData;

  LayoutDataIdentifier Identifier() const { return _identifier; }
  // The wall code as the designers wrote it: wall cell indices separated by spaces.
  const std::string& Layout() const { return _layout; }
  // The same wall code, read once at load.
  const std::vector<int>& WallCells() const { return _wallCells; }
  int EntranceTile() const { return _entranceTile; }
  int ExitTileOne() const { return _exitTileOne; }
  int ExitTileTwo() const { return _exitTileTwo; }
  int BossTile() const { return _bossTile; }

 private:
  friend struct TableSchema<LayoutDataRecord>;

  LayoutDataIdentifier _identifier = LayoutDataIdentifier::None;
  std::string _layout;
  std::vector<int> _wallCells;
  int _entranceTile = 0;
  int _exitTileOne = 0;
  int _exitTileTwo = 0;
  int _bossTile = 0;
};
