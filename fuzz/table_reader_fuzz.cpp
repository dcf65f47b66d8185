// The designer tables: any text must load (some rows) or be refused, never
// crash, and every loaded row must keep the loader's promises.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "data/CsvReader.h"
#include "data/TableLoader.h"
#include "dungeon/EnemyStatsSO.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)CsvReader::Parse(text);
  if (auto enemies = TableLoader::Load<EnemyDataRecord>("EnemyData.csv", text)) {
    for (const auto& r : enemies->Records()) {
      if (r.MinHealth() > r.MaxHealth() || r.ChanceToCrit() < 0 || r.ChanceToCrit() > 100) {
        fuzz::Fail("an enemy row out of range was loaded");
      }
    }
  }
  if (auto layouts = TableLoader::Load<LayoutDataRecord>("LayoutData.csv", text)) {
    for (const auto& r : layouts->Records()) {
      for (int wall : r.WallCells()) {
        if (wall < 0 || wall > 39) fuzz::Fail("a wall off the board was loaded");
      }
      if (r.EntranceTile() < 0 || r.EntranceTile() > 39) fuzz::Fail("an entrance off the board was loaded");
    }
  }
  (void)TableLoader::Load<DungeonDataRecord>("DungeonData.csv", text);
  (void)TableLoader::Load<TreasureDataRecord>("TreasureData.csv", text);
  (void)TableLoader::Load<TriviaDataRecord>("TriviaData.csv", text);
  (void)TableLoader::Load<TownItemsDataRecord>("TownItemsData.csv", text);
  (void)EnemyStatsSO::FromCsv(text);
  return 0;
}
