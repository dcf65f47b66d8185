/*
 * Turns the text of one table cell into a number, flag, text or list. The bool-returning readers
 * share one contract: on success they fill out, and on failure they write reason and leave out as
 * it was. Numbers and flags go through Trim first, while texts keep their spaces. ReadIntList
 * builds on ReadInt and ReadWallCode on WallCodeIndices, each collecting into a local vector that
 * is moved to out at the end.
 */
#include "data/CsvCells.h"

#include <charconv>
#include <climits>

namespace CsvCells {

namespace {

// Built in steps: GCC 12 at -O2 reports a false overlap (-Wrestrict) on the
// one-expression concatenation.
std::string Quoted(std::string_view cell, std::string_view rest) {
  // Only the opening quote is added here; rest must begin with the closing one.
  std::string text = "\"";
  text += cell;
  text += rest;
  return text;
}

}  // namespace

std::string_view Trim(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t' || cell.back() == '\r')) cell.remove_suffix(1);
  return cell;
}

bool ReadInt(std::string_view cell, int& out, std::string& reason) {
  std::string_view t = Trim(cell);
  // from_chars rejects a leading plus, so "+5" is accepted only because the sign is removed here.
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The end check refuses a partly read cell: "12x" parses as 12 but stops at the x. A number too
  // large for int fails through ec with the same reason.
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    reason = Quoted(cell, "\" is not a whole number");
    return false;
  }
  out = value;
  return true;
}

bool ReadFloat(std::string_view cell, float& out, std::string& reason) {
  std::string_view t = Trim(cell);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  float value = 0;
  // The fixed format takes no exponent, so "1e3" stops at the e and is refused.
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::fixed);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
    reason = Quoted(cell, "\" is not a number");
    return false;
  }
  out = value;
  return true;
}

bool ReadBool(std::string_view cell, bool& out, std::string& reason) {
  std::string_view t = Trim(cell);
  if (t == "true" || t == "TRUE" || t == "True") {
    out = true;
    return true;
  }
  if (t == "false" || t == "FALSE" || t == "False") {
    out = false;
    return true;
  }
  reason = Quoted(cell, "\" is not true or false");
  return false;
}

std::string ReadText(std::string_view cell) {
  std::string text;
  text.reserve(cell.size());
  for (std::size_t i = 0; i < cell.size(); ++i) {
    // Only a backslash followed by n is replaced; a backslash before another character, or at the
    // very end, stays as written.
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      text.push_back('\n');
      ++i;
    } else {
      text.push_back(cell[i]);
    }
  }
  return text;
}

std::vector<std::string> ReadTextList(std::string_view cell) {
  std::vector<std::string> items;
  // Without this an empty cell would give a list holding one empty text.
  if (cell.empty()) return items;
  constexpr std::string_view separator = " | ";
  std::size_t start = 0;
  while (true) {
    std::size_t at = cell.find(separator, start);
    if (at == std::string_view::npos) {
      items.push_back(ReadText(cell.substr(start)));
      break;
    }
    items.push_back(ReadText(cell.substr(start, at - start)));
    // May land exactly on the end of the cell: "a | " yields "a" and then an empty text.
    start = at + separator.size();
  }
  return items;
}

bool ReadIntList(std::string_view cell, std::vector<int>& out, std::string& reason) {
  std::vector<int> values;
  std::size_t i = 0;
  while (i < cell.size()) {
    while (i < cell.size() && cell[i] == ' ') ++i;
    std::size_t start = i;
    while (i < cell.size() && cell[i] != ' ') ++i;
    // Reached after trailing spaces, so "3 4 " gives two values and no error.
    if (start == i) break;
    int value = 0;
    if (!ReadInt(cell.substr(start, i - start), value, reason)) return false;
    values.push_back(value);
  }
  out = std::move(values);
  return true;
}

std::vector<int> WallCodeIndices(std::string_view code) {
  std::vector<int> indices;
  std::size_t i = 0;
  while (i < code.size()) {
    if (code[i] < '0' || code[i] > '9') {
      ++i;
      continue;
    }
    long long value = 0;
    while (i < code.size() && code[i] >= '0' && code[i] <= '9') {
      // Digits stop being added once the value passes INT_MAX, which keeps a long run from
      // overflowing the long long while the loop still consumes it.
      if (value <= INT_MAX) value = value * 10 + (code[i] - '0');
      ++i;
    }
    indices.push_back(value > INT_MAX ? INT_MAX : static_cast<int>(value));
  }
  return indices;
}

bool ReadWallCode(std::string_view cell, int lastCell, std::vector<int>& out, std::string& reason) {
  std::vector<int> walls = WallCodeIndices(cell);
  for (std::size_t i = 0; i < walls.size(); ++i) {
    if (walls[i] < 0 || walls[i] > lastCell) {
      reason = "wall " + std::to_string(walls[i]) + " is outside 0 to " + std::to_string(lastCell);
      return false;
    }
    // Compares with the earlier indices only, so "3 4,3" is refused at its third index.
    for (std::size_t j = 0; j < i; ++j) {
      if (walls[j] == walls[i]) {
        reason = "wall " + std::to_string(walls[i]) + " is listed twice";
        return false;
      }
    }
  }
  out = std::move(walls);
  return true;
}

}  // namespace CsvCells
