#pragma once
// The enemy scaling report: for one dungeon, depth and difficulty, the scaled
// stat ranges of every enemy that can appear there (bosses included), in the
// forms the report scene and the command line print. Reads only the tables.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dungeon/EnemyStats.h"

class EnemyDataRecord;
class EnemyStatsSO;

class EnemyReport {
 public:
  struct Row {
    const EnemyDataRecord* enemy;
    EnemyStats stats;
  };

  static constexpr int kMinDifficulty = 1;
  static constexpr int kMaxDifficulty = 5;

  // The rows in the roster's order. nullopt, with the reason in `error`, for a
  // dungeon identifier that names no dungeon record. A floor's depth event plays
  // no part: the report shows the tables' scaling as it stands.
  static std::optional<std::vector<Row>> Calculate(const EnemyStatsSO& statsSO, std::string_view dungeonId, int depth,
                                                   int difficulty, std::string* error = nullptr);

  // "Rat => <color=#FF3333>3</color> < <color=#FF3333>6</color> --- ..." with the
  // life, attack, defence and coin ranges in their colours.
  static std::string ColouredLine(const Row& row);
  // "Rat  life 4-7    attack 2-4    defence 0-1    coins 4-6", the name padded to
  // `nameWidth` and the ranges to columns.
  static std::string PlainLine(const Row& row, std::size_t nameWidth);
  static std::string CsvHeader();
  static std::string CsvLine(const Row& row);
};
