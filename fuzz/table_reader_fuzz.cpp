// The designer tables: any text must load (some rows) or be refused, never
// crash, and every loaded row must keep the loader's promises.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "data/CsvReader.h"
#include "data/TableLoader.h"
#include "dungeon/EnemyStatsSO.h"

// The first byte picks the table, so each input costs one load.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 8) {
    case 0:
      if (auto enemies = TableLoader::Load<EnemyDataRecord>("EnemyData.csv", text)) {
        for (const auto& r : enemies->Records()) {
          if (r.MinHealth() > r.MaxHealth() || r.ChanceToCrit() < 0 || r.ChanceToCrit() > 100) {
            fuzz::Fail("an enemy row out of range was loaded");
          }
        }
      }
      break;
    case 1:
      if (auto layouts = TableLoader::Load<LayoutDataRecord>("LayoutData.csv", text)) {
        for (const auto& r : layouts->Records()) {
          for (int wall : r.WallCells()) {
            if (wall < 0 || wall > 39) fuzz::Fail("a wall off the board was loaded");
          }
          if (r.EntranceTile() < 0 || r.EntranceTile() > 39) fuzz::Fail("an entrance off the board was loaded");
        }
      }
      break;
    case 2: (void)TableLoader::Load<DungeonDataRecord>("DungeonData.csv", text); break;
    case 3: (void)TableLoader::Load<TreasureDataRecord>("TreasureData.csv", text); break;
    case 4: (void)TableLoader::Load<TriviaDataRecord>("TriviaData.csv", text); break;
    case 5: (void)TableLoader::Load<TownItemsDataRecord>("TownItemsData.csv", text); break;
    case 6: (void)EnemyStatsSO::FromCsv(text); break;
    default: (void)CsvReader::Parse(text); break;
  }
  return 0;
}
