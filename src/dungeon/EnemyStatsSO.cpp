/*
 * Loads the per-difficulty modifiers that scale enemy stats and answers lookups by difficulty.
 * FromCsv checks the header, then each row, and stops at the first fault with a message giving its
 * position, so a table is accepted whole or not at all. Shared runs this once for the whole
 * program and falls back to Neutral values when the file is absent or rejected. The getters read
 * parallel vectors in which index 0 holds difficulty 1.
 */
#include "dungeon/EnemyStatsSO.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>

#include "data/CsvReader.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"

namespace {
// The order is binding: the parser reads cell 0 as the difficulty, cells 1 to 3 as whole numbers
// and cells 4 and 5 as factors. Error messages take their column names from here too.
constexpr std::string_view kHeader[] = {"Difficulty", "lifeDifficultyModifier", "defenseDifficultyModifier",
                                        "attackDifficultyModifier", "lootDifficultyModifier",
                                        "bossLootDifficultyModifier"};

constexpr int kMaxModifier = 100000;
constexpr float kMaxLootFactor = 1000.0f;

bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The entire cell has to be consumed, so "12x", an empty cell, a leading space and a number too
  // large for int are all refused.
  return ec == std::errc{} && ptr == end;
}

bool ParseFloat(const std::string& text, float& out) {
  // On empty text strtof converts nothing and leaves end at the start, which is also the end of
  // the text, so the last check would accept it as 0.
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

// A difficulty outside the table reads the nearest row rather than memory that
// is not there.
template <class T>
T At(const std::vector<T>& values, int difficulty, T fallback) {
  if (values.empty()) return fallback;
  // Difficulties count from 1: in a table of five rows, 0 reads the first row and 9 the fifth.
  int index = difficulty - 1;
  if (index < 0) index = 0;
  if (index >= static_cast<int>(values.size())) index = static_cast<int>(values.size()) - 1;
  return values[static_cast<std::size_t>(index)];
}
}  // namespace

// The multiplier and depth are accepted but not used; the difficulty alone selects the value.
int EnemyStatsSO::GetLifeModifier(int difficulty, float, int) const {
  return At(lifeDifficultyModifier, difficulty, 0);
}
int EnemyStatsSO::GetDefenseModifier(int difficulty, float, int) const {
  return At(defenseDifficultyModifier, difficulty, 0);
}
int EnemyStatsSO::GetAttackModifier(int difficulty, float, int) const {
  return At(attackDifficultyModifier, difficulty, 0);
}
float EnemyStatsSO::GetLootModifier(int difficulty, float, int) const {
  // The fallback is 1 and not 0 because loot is multiplied by this factor, so an empty table
  // leaves it unscaled.
  return At(lootDifficultyModifier, difficulty, 1.0f);
}
float EnemyStatsSO::GetBossLootModifier(int difficulty, float, int) const {
  return At(bossLootDifficultyModifier, difficulty, 1.0f);
}

std::optional<EnemyStatsSO> EnemyStatsSO::FromCsv(std::string_view text, std::string* error) {
  // Every fault in the shape of the other tables: file, line, column, reason.
  constexpr const char* kFile = "EnemyStatsSO.csv";
  auto fail = [&](int line, std::size_t column, const std::string& why) -> std::optional<EnemyStatsSO> {
    if (error) {
      *error = std::string(kFile) + ":" + std::to_string(line) + ": ";
      if (column > 0) {
        *error += "column " + std::to_string(column);
        // A surplus column has no name to show and gets its number alone.
        if (column <= std::size(kHeader)) *error += " (" + std::string(kHeader[column - 1]) + ")";
        *error += ": ";
      }
      *error += why;
    }
    return std::nullopt;
  };
  std::string parseError;
  auto rows = CsvReader::Parse(text, &parseError);
  if (!rows) {
    if (error) *error = std::string(kFile) + ":" + parseError;
    return std::nullopt;
  }
  if (rows->empty()) return fail(1, 0, "the table has no header row");
  const CsvRow& header = rows->front();
  for (std::size_t i = 0; i < std::size(kHeader); ++i) {
    if (i >= header.cells.size()) return fail(header.line, i + 1, "missing column " + std::string(kHeader[i]));
    if (header.cells[i] != kHeader[i]) return fail(header.line, i + 1, "unexpected column " + header.cells[i]);
  }
  // The six expected names have already matched here, so only extra columns can fail this test.
  if (header.cells.size() != std::size(kHeader)) {
    return fail(header.line, std::size(kHeader) + 1, "the header has " + std::to_string(header.cells.size()) +
                                                       " columns, not " + std::to_string(std::size(kHeader)));
  }
  EnemyStatsSO so;
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    if (row.cells.size() != std::size(kHeader)) {
      // Points at the first missing or surplus cell: a row of 4 cells reports column 5, a row of 8
      // reports column 7.
      return fail(row.line, std::min(row.cells.size(), std::size(kHeader)) + 1,
                  "the row has " + std::to_string(row.cells.size()) + " cells but the header has " +
                      std::to_string(std::size(kHeader)));
    }
    int values[4] = {};
    float factors[2] = {};
    for (std::size_t c = 0; c < 4; ++c) {
      if (!ParseInt(row.cells[c], values[c])) return fail(row.line, c + 1, "\"" + row.cells[c] + "\" is not a whole number");
      // Modifiers add to table stats and are multiplied on the way: kept
      // where no sum or product can leave 32 bits.
      if (c > 0 && (values[c] < -kMaxModifier || values[c] > kMaxModifier)) {
        return fail(row.line, c + 1, std::to_string(values[c]) + " is outside " + std::to_string(-kMaxModifier) +
                                         " to " + std::to_string(kMaxModifier));
      }
    }
    for (std::size_t c = 0; c < 2; ++c) {
      if (!ParseFloat(row.cells[c + 4], factors[c])) {
        return fail(row.line, c + 5, "\"" + row.cells[c + 4] + "\" is not a number");
      }
      // Written as a negated range so that NaN, which strtof accepts, fails as well: comparisons
      // with NaN are false.
      if (!(factors[c] >= 0.0f && factors[c] <= kMaxLootFactor)) {
        return fail(row.line, c + 5, row.cells[c + 4] + " is outside 0 to " + std::to_string(static_cast<int>(kMaxLootFactor)));
      }
    }
    // Row 0 is the header, so r is the difficulty expected here. A gap, a duplicate or a swapped
    // pair is refused, which lets At use the position as the key.
    if (values[0] != static_cast<int>(r)) return fail(row.line, 1, "difficulties must run 1 to 5 in order");
    so.lifeDifficultyModifier.push_back(values[1]);
    so.defenseDifficultyModifier.push_back(values[2]);
    so.attackDifficultyModifier.push_back(values[3]);
    so.lootDifficultyModifier.push_back(factors[0]);
    so.bossLootDifficultyModifier.push_back(factors[1]);
  }
  // The five vectors grow together, so the length of one speaks for them all.
  if (so.lifeDifficultyModifier.size() < 5) return fail(header.line, 0, "fewer than five difficulties");
  return so;
}

EnemyStatsSO EnemyStatsSO::Neutral() {
  // Zeros add nothing to the stats and ones leave loot unchanged, so enemies keep values based on
  // their own records, the dungeon and the depth.
  EnemyStatsSO so;
  so.lifeDifficultyModifier.assign(5, 0);
  so.defenseDifficultyModifier.assign(5, 0);
  so.attackDifficultyModifier.assign(5, 0);
  so.lootDifficultyModifier.assign(5, 1.0f);
  so.bossLootDifficultyModifier.assign(5, 1.0f);
  return so;
}

const EnemyStatsSO& EnemyStatsSO::Shared() {
  // Initialised on the first call and kept, so later edits to the file have no effect until a
  // restart. An unreadable file gives neutral values without a log entry, while a malformed one is
  // logged first.
  static const EnemyStatsSO shared = [] {
    auto text = eng::AssetStore::ReadText("data/EnemyStatsSO.csv");
    if (!text) return Neutral();
    std::string error;
    auto so = FromCsv(*text, &error);
    if (!so) {
      eng::Log::Error(error);
      return Neutral();
    }
    return *so;
  }();
  return shared;
}
