/*
 * Turns the dungeon and enemy tables into scaled stat ranges and formats them as text. Calculate
 * finds the dungeon's record, takes its roster for the depth and makes one row per enemy; the line
 * functions then write a single row as coloured markup, aligned plain text or CSV. Nothing is kept
 * between calls. A row holds a plain pointer to its enemy record, so it must not outlive the
 * record tables.
 */
#include "devtools/EnemyReport.h"

#include <algorithm>

#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/EnumNames.h"
#include "data/RecordsHelper.h"
#include "dungeon/Dungeons.h"

namespace {

// Ends in its own separator, so ColouredLine can simply join ranges: 3 and 6 read "3 < 6 --- "
// once the tags are drawn.
std::string Range(const char* colour, int min, int max) {
  const std::string open = std::string("<color=") + colour + ">";
  return open + std::to_string(min) + "</color> < " + open + std::to_string(max) + "</color> --- ";
}

std::string Dash(int min, int max) { return std::to_string(min) + "-" + std::to_string(max); }

// Pads on the right and never cuts: "Rat" at width 5 gains two spaces, "Spider" comes back whole.
// The width counts bytes.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// Names come from the designers' table: a comma or a quote must not split a row.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside a quoted field is doubled, so 5" rat is written as "5"" rat".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

// A known dungeon with no enemies at this depth gives an empty list, not nullopt. `error` may be
// null and is written only on failure.
std::optional<std::vector<EnemyReport::Row>> EnemyReport::Calculate(const EnemyStatsSO& statsSO,
                                                                    std::string_view dungeonId, int depth,
                                                                    int difficulty, std::string* error) {
  const DungeonDataRecord* dungeon = nullptr;
  for (const DungeonDataRecord* record : RecordsHelper::GetAllDungeons()) {
    if (record != nullptr && EnumName(record->Identifier()) == dungeonId) {
      dungeon = record;
      break;
    }
  }
  if (dungeon == nullptr) {
    if (error) *error = "no dungeon is called \"" + std::string(dungeonId) + "\"";
    return std::nullopt;
  }
  std::vector<Row> rows;
  const float multiplier = static_cast<float>(dungeon->DungeonMultiplier());
  for (const EnemyDataRecord* enemy : Dungeons::GetDungeonEnemiesForDepth(true, dungeonId, depth)) {
    rows.push_back(Row{enemy, EnemyStats(statsSO, multiplier, difficulty, depth, *enemy, false)});
  }
  return rows;
}

std::string EnemyReport::ColouredLine(const Row& row) {
  const EnemyStats& s = row.stats;
  return row.enemy->NameEn() + " => " + Range("#FF3333", s.EnemyMinLife(), s.EnemyMaxLife()) +
         Range("#3386FF", s.EnemyMinAttack(), s.EnemyMaxAttack()) +
         Range("#32A129", s.EnemyMinDefense(), s.EnemyMaxDefense()) +
         Range("#B2BD3C", s.EnemyMinCoinsLoot(), s.EnemyMaxCoinsLoot());
}

std::string EnemyReport::PlainLine(const Row& row, std::size_t nameWidth) {
  const EnemyStats& s = row.stats;
  std::string line = Padded(row.enemy->NameEn(), nameWidth);
  // Seven characters hold "999-999" and five hold "99-99"; a longer range pushes the later columns
  // right.
  line += "  life " + Padded(Dash(s.EnemyMinLife(), s.EnemyMaxLife()), 7);
  line += "  attack " + Padded(Dash(s.EnemyMinAttack(), s.EnemyMaxAttack()), 5);
  line += "  defence " + Padded(Dash(s.EnemyMinDefense(), s.EnemyMaxDefense()), 5);
  line += "  coins " + Dash(s.EnemyMinCoinsLoot(), s.EnemyMaxCoinsLoot());
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string EnemyReport::CsvHeader() {
  return "Enemy,MinLife,MaxLife,MinAttack,MaxAttack,MinDefense,MaxDefense,MinCoins,MaxCoins";
}

std::string EnemyReport::CsvLine(const Row& row) {
  const EnemyStats& s = row.stats;
  std::string line = CsvField(row.enemy->NameEn());
  // The order must match the columns of CsvHeader.
  for (int value : {s.EnemyMinLife(), s.EnemyMaxLife(), s.EnemyMinAttack(), s.EnemyMaxAttack(), s.EnemyMinDefense(),
                    s.EnemyMaxDefense(), s.EnemyMinCoinsLoot(), s.EnemyMaxCoinsLoot()}) {
    line += "," + std::to_string(value);
  }
  return line;
}
