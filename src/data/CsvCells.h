#pragma once
// Reading one cell of a designer table. Each reader gives false and a reason
// when the cell does not hold what the column promises.

#include <string>
#include <string_view>
#include <vector>

#include "data/EnumNames.h"

namespace CsvCells {

bool ReadInt(std::string_view cell, int& out, std::string& reason);
bool ReadFloat(std::string_view cell, float& out, std::string& reason);
bool ReadBool(std::string_view cell, bool& out, std::string& reason);
// "\n" written as backslash-n in a cell is a line break in the game's text.
std::string ReadText(std::string_view cell);
// Texts separated by " | ".
std::vector<std::string> ReadTextList(std::string_view cell);
// Integers separated by spaces.
bool ReadIntList(std::string_view cell, std::vector<int>& out, std::string& reason);
// The wall code of a floor layout: every run of decimal digits (0-9) is one
// index and everything else only separates ("3,4 15" and "3 4,15" are alike).
// A run too long for an int reads as INT_MAX, so range checks still see it.
std::vector<int> WallCodeIndices(std::string_view code);
// The wall code with every index within 0 to lastCell and none listed twice.
bool ReadWallCode(std::string_view cell, int lastCell, std::vector<int>& out, std::string& reason);

std::string_view Trim(std::string_view cell);

template <class E>
bool ReadEnum(std::string_view cell, E& out, std::string& reason) {
  auto value = EnumFromName<E>(Trim(cell));
  if (!value) {
    reason = "\"" + std::string(cell) + "\" is not a known name";
    return false;
  }
  out = *value;
  return true;
}

// A cross-reference to another table: an empty cell means none.
template <class E>
bool ReadReference(std::string_view cell, E& out, std::string& reason) {
  if (Trim(cell).empty()) {
    out = E::None;
    return true;
  }
  auto value = EnumFromName<E>(Trim(cell));
  if (!value) {
    reason = "unknown identifier \"" + std::string(cell) + "\"";
    return false;
  }
  out = *value;
  return true;
}

}  // namespace CsvCells
