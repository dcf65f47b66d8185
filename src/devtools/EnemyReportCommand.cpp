/*
 * Prints the enemy report on the terminal: it checks the request, reads the tables, lets
 * EnemyReport calculate the rows and writes them as CSV or aligned text. Each failed check returns
 * at once through Fail, so nothing reaches `out` before the whole report has been calculated.
 */
#include "devtools/EnemyReportCommand.h"

#include <algorithm>
#include <ostream>

#include "data/EnemyDataRecord.h"
#include "data/ModelManager.h"
#include "devtools/EnemyReport.h"
#include "dungeon/EnemyStatsSO.h"
#include "engine/core/App.h"
#include "engine/core/AssetStore.h"

namespace {

constexpr const char* kStatsTable = "data/EnemyStatsSO.csv";

int Fail(std::ostream& err, int status, const std::string& why) {
  err << "grimhollow: " << why << "\n";
  return status;
}

}  // namespace

int EnemyReportCommand::Run(const Request& request, std::ostream& out, std::ostream& err) {
  // The numbers are checked before the tables are asked for, so a bad depth gives status 2 even
  // when the assets cannot be read.
  if (request.depth < 1 || request.depth > kMaxDepth) {
    return Fail(err, 2, "--depth " + std::to_string(request.depth) + ": a depth runs from 1 to " +
                            std::to_string(kMaxDepth));
  }
  if (request.difficulty < EnemyReport::kMinDifficulty || request.difficulty > EnemyReport::kMaxDifficulty) {
    return Fail(err, 2, "--difficulty " + std::to_string(request.difficulty) + ": a difficulty runs from " +
                            std::to_string(EnemyReport::kMinDifficulty) + " to " +
                            std::to_string(EnemyReport::kMaxDifficulty));
  }
  const std::string assets = eng::App::AssetsFolder();
  if (ModelManager::DungeonDataModel() == nullptr || ModelManager::EnemyDataModel() == nullptr) {
    return Fail(err, 1, "cannot read the dungeon and enemy tables in " + assets + "/data");
  }
  // The game falls back to neutral modifiers without this table; a report built
  // on them would mislead, so here a broken table stops it.
  const auto text = eng::AssetStore::ReadText(kStatsTable);
  if (!text) return Fail(err, 1, "cannot read " + assets + "/" + kStatsTable);
  std::string why;
  const auto statsSO = EnemyStatsSO::FromCsv(*text, &why);
  if (!statsSO) return Fail(err, 1, assets + "/" + kStatsTable + ": " + why);

  // The dungeon name is checked last, because it takes the loaded records to tell whether it
  // exists.
  const auto rows = EnemyReport::Calculate(*statsSO, request.dungeon, request.depth, request.difficulty, &why);
  if (!rows) return Fail(err, 2, "--dungeon " + request.dungeon + ": " + why);

  if (request.csv) {
    out << EnemyReport::CsvHeader() << "\n";
    for (const auto& row : *rows) out << EnemyReport::CsvLine(row) << "\n";
    return 0;
  }
  // Two passes: the longest name sets the column first, so with "Rat" and "Goblin" the width is 6
  // and "Rat" gets three spaces. An empty roster prints nothing and still returns 0.
  std::size_t width = 0;
  for (const auto& row : *rows) width = std::max(width, row.enemy->NameEn().size());
  for (const auto& row : *rows) out << EnemyReport::PlainLine(row, width) << "\n";
  return 0;
}
