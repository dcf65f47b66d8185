#include "dungeon/EnemyStatsSO.h"

#include <charconv>
#include <cstdlib>
#include <iterator>

#include "data/CsvReader.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"

namespace {
constexpr std::string_view kHeader[] = {"Difficulty", "lifeDifficultyModifier", "defenseDifficultyModifier",
                                        "attackDifficultyModifier", "lootDifficultyModifier",
                                        "bossLootDifficultyModifier"};

bool ParseInt(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

bool ParseFloat(const std::string& text, float& out) {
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
  int index = difficulty - 1;
  if (index < 0) index = 0;
  if (index >= static_cast<int>(values.size())) index = static_cast<int>(values.size()) - 1;
  return values[static_cast<std::size_t>(index)];
}
}  // namespace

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
  return At(lootDifficultyModifier, difficulty, 1.0f);
}
float EnemyStatsSO::GetBossLootModifier(int difficulty, float, int) const {
  return At(bossLootDifficultyModifier, difficulty, 1.0f);
}

std::optional<EnemyStatsSO> EnemyStatsSO::FromCsv(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<EnemyStatsSO> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string parseError;
  auto rows = CsvReader::Parse(text, &parseError);
  if (!rows) return fail("EnemyStatsSO: " + parseError);
  if (rows->empty()) return fail("EnemyStatsSO: empty table");
  const CsvRow& header = rows->front();
  if (header.cells.size() != std::size(kHeader)) return fail("EnemyStatsSO: the header has the wrong columns");
  for (std::size_t i = 0; i < std::size(kHeader); ++i) {
    if (header.cells[i] != kHeader[i]) return fail("EnemyStatsSO: unexpected column " + header.cells[i]);
  }
  EnemyStatsSO so;
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    const std::string where = "EnemyStatsSO line " + std::to_string(row.line);
    if (row.cells.size() != std::size(kHeader)) return fail(where + ": wrong number of cells");
    int difficulty = 0, life = 0, defense = 0, attack = 0;
    float loot = 0, bossLoot = 0;
    if (!ParseInt(row.cells[0], difficulty) || !ParseInt(row.cells[1], life) || !ParseInt(row.cells[2], defense) ||
        !ParseInt(row.cells[3], attack) || !ParseFloat(row.cells[4], loot) || !ParseFloat(row.cells[5], bossLoot)) {
      return fail(where + ": not a number");
    }
    if (difficulty != static_cast<int>(r)) return fail(where + ": difficulties must run 1 to 5 in order");
    so.lifeDifficultyModifier.push_back(life);
    so.defenseDifficultyModifier.push_back(defense);
    so.attackDifficultyModifier.push_back(attack);
    so.lootDifficultyModifier.push_back(loot);
    so.bossLootDifficultyModifier.push_back(bossLoot);
  }
  if (so.lifeDifficultyModifier.size() < 5) return fail("EnemyStatsSO: fewer than five difficulties");
  return so;
}

EnemyStatsSO EnemyStatsSO::Neutral() {
  EnemyStatsSO so;
  so.lifeDifficultyModifier.assign(5, 0);
  so.defenseDifficultyModifier.assign(5, 0);
  so.attackDifficultyModifier.assign(5, 0);
  so.lootDifficultyModifier.assign(5, 1.0f);
  so.bossLootDifficultyModifier.assign(5, 1.0f);
  return so;
}

const EnemyStatsSO& EnemyStatsSO::Shared() {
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
