#include "data/TableLoader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/CsvCells.h"
#include "data/CsvReader.h"
#include "engine/core/Log.h"

template <class R>
struct ColumnSpec {
  std::string_view name;
  std::function<bool(R&, std::string_view, std::string&)> read;
};

namespace {

template <class R>
ColumnSpec<R> Int(std::string_view name, int R::*field) {
  return {name, [field](R& r, std::string_view cell, std::string& why) { return CsvCells::ReadInt(cell, r.*field, why); }};
}

template <class R>
ColumnSpec<R> Bool(std::string_view name, bool R::*field) {
  return {name, [field](R& r, std::string_view cell, std::string& why) { return CsvCells::ReadBool(cell, r.*field, why); }};
}

template <class R>
ColumnSpec<R> Text(std::string_view name, std::string R::*field) {
  return {name, [field](R& r, std::string_view cell, std::string&) {
            r.*field = CsvCells::ReadText(cell);
            return true;
          }};
}

template <class R>
ColumnSpec<R> TextList(std::string_view name, std::vector<std::string> R::*field) {
  return {name, [field](R& r, std::string_view cell, std::string&) {
            r.*field = CsvCells::ReadTextList(cell);
            return true;
          }};
}

template <class R, class E>
ColumnSpec<R> Enum(std::string_view name, E R::*field) {
  return {name, [field](R& r, std::string_view cell, std::string& why) { return CsvCells::ReadEnum(cell, r.*field, why); }};
}

template <class R, class E>
ColumnSpec<R> Reference(std::string_view name, E R::*field) {
  return {name,
          [field](R& r, std::string_view cell, std::string& why) { return CsvCells::ReadReference(cell, r.*field, why); }};
}

}  // namespace

template <>
struct TableSchema<DungeonDataRecord> {
  using R = DungeonDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Int("MaxEnemiesPerFloor", &R::_maxEnemiesPerFloor),
            Int("MaxTreasuresPerFloor", &R::_maxTreasuresPerFloor),
            Int("MaxScrollsPerFloor", &R::_maxScrollsPerFloor),
            Int("MaxQuestsPerFloor", &R::_maxQuestsPerFloor),
            Int("DungeonMultiplier", &R::_dungeonMultiplier),
            Text("NameEn", &R::_nameEn),
            Reference("Boss", &R::_boss),
            Int("DepthEventChances", &R::_depthEventChances),
            Text("EntranceQuote", &R::_entranceQuote)};
  }
};

template <>
struct TableSchema<EnemyDataRecord> {
  using R = EnemyDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Int("MinHealth", &R::_minHealth),
            Int("MaxHealth", &R::_maxHealth),
            Int("MinAttack", &R::_minAttack),
            Int("MaxAttack", &R::_maxAttack),
            Int("MinDefense", &R::_minDefense),
            Int("MaxDefense", &R::_maxDefense),
            Int("ChanceToDamageDefense", &R::_chanceToDamageDefense),
            Int("ChanceToCrit", &R::_chanceToCrit),
            Int("DamageToDefense", &R::_damageToDefense),
            Reference("Dungeon", &R::_dungeon),
            Int("PopulateFromDepth", &R::_populateFromDepth),
            Bool("IsBoss", &R::_isBoss),
            Reference("Skill", &R::_skill),
            Int("SkillStack", &R::_skillStack),
            Enum("Type", &R::_type),
            Text("NameEn", &R::_nameEn),
            Text("QuoteEn", &R::_quoteEn),
            Text("QuoteByEn", &R::_quoteByEn),
            Int("CountToReach1", &R::_countToReach1),
            Int("CountToReach2", &R::_countToReach2),
            Int("CountToReach3", &R::_countToReach3),
            Int("CountToReach4", &R::_countToReach4),
            Int("CountToReach5", &R::_countToReach5),
            Int("BaseReward", &R::_baseReward),
            Int("BaseLoot", &R::_baseLoot)};
  }
};

template <>
struct TableSchema<TalentsDataRecord> {
  using R = TalentsDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Int("Level", &R::_level), Text("Name", &R::_name), Text("Description", &R::_description)};
  }
};

template <>
struct TableSchema<TownItemsDataRecord> {
  using R = TownItemsDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("NameEn", &R::_nameEn),        Text("ItemDescription", &R::_itemDescription),
            Enum("Building", &R::_building),    Int("BasePrice", &R::_basePrice),
            Int("BuildingLevel", &R::_buildingLevel), Int("Discount", &R::_discount),
            Int("Power", &R::_power),           Int("MaxCarry", &R::_maxCarry)};
  }
};

template <>
struct TableSchema<EnemySkillsDataRecord> {
  using R = EnemySkillsDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("NameEn", &R::_nameEn),
            Text("Description", &R::_description),
            Bool("WithAttackDamage", &R::_withAttackDamage),
            Bool("ItStack", &R::_itStack),
            Int("StackHealthDamage", &R::_stackHealthDamage),
            Int("StackShieldDamage", &R::_stackShieldDamage),
            Int("StackSwordDamage", &R::_stackSwordDamage),
            Int("StackPotionDamage", &R::_stackPotionDamage)};
  }
};

template <>
struct TableSchema<TriviaDataRecord> {
  using R = TriviaDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("TriviaQuestion", &R::_triviaQuestion), TextList("Options", &R::_options),
            Int("CorrectOptionIndex", &R::_correctOptionIndex)};
  }
};

template <>
struct TableSchema<TreasureDataRecord> {
  using R = TreasureDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("NameEn", &R::_nameEn), Bool("ConvertsInCoins", &R::_convertsInCoins),
            Int("ValueInCoins", &R::_valueInCoins), Int("QuantityAsRewardMin", &R::_quantityAsRewardMin),
            Int("QuantityAsRewardMax", &R::_quantityAsRewardMax)};
  }
};

template <>
struct TableSchema<ScrollDataRecord> {
  using R = ScrollDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("NormalNameEn", &R::_normalNameEn), Text("NormalDescriptionEn", &R::_normalDescriptionEn),
            Text("CombatDescriptionEn", &R::_combatDescriptionEn)};
  }
};

template <>
struct TableSchema<TipsDataRecord> {
  using R = TipsDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() { return {Text("TipEn", &R::_tipEn)}; }
};

template <>
struct TableSchema<DepthEventDataRecord> {
  using R = DepthEventDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("TitleEn", &R::_titleEn), Text("DescriptionEn", &R::_descriptionEn), Bool("Positive", &R::_positive)};
  }
};

template <>
struct TableSchema<LayoutDataRecord> {
  using R = LayoutDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {{"Layout",
             [](R& r, std::string_view cell, std::string& why) {
               r._layout = std::string(CsvCells::Trim(cell));
               return CsvCells::ReadIntList(cell, r._wallCells, why);
             }},
            Int("EntranceTile", &R::_entranceTile),
            Int("ExitTileOne", &R::_exitTileOne),
            Int("ExitTileTwo", &R::_exitTileTwo),
            Int("BossTile", &R::_bossTile)};
  }
};

template <class R>
std::shared_ptr<const TableModel<R>> TableLoader::Load(std::string_view fileName, std::string_view text) {
  using Id = typename R::IdentifierType;
  const std::string file(fileName);

  std::string csvError;
  auto rows = CsvReader::Parse(text, &csvError);
  if (!rows) {
    eng::Log::Error(file + ": " + csvError);
    return nullptr;
  }
  if (rows->empty()) {
    eng::Log::Error(file + ": the table has no header row");
    return nullptr;
  }

  const CsvRow& header = rows->front();
  std::map<std::string, std::size_t, std::less<>> columnOf;
  for (std::size_t c = 0; c < header.cells.size(); ++c) {
    std::string name(CsvCells::Trim(header.cells[c]));
    if (!columnOf.emplace(name, c).second) {
      eng::Log::Warning(file + ":" + std::to_string(header.line) + ": column " + std::to_string(c + 1) + " (" + name +
                        ") repeats an earlier column and is ignored");
    }
  }

  const auto columns = TableSchema<R>::Columns();
  bool headerSound = true;
  auto requireColumn = [&](std::string_view name) {
    if (columnOf.find(name) == columnOf.end()) {
      eng::Log::Error(file + ":" + std::to_string(header.line) + ": missing column " + std::string(name));
      headerSound = false;
    }
  };
  requireColumn("Identifier");
  for (const auto& column : columns) requireColumn(column.name);
  if (!headerSound) return nullptr;

  const std::size_t idColumn = columnOf.find("Identifier")->second;
  std::vector<R> records;
  std::map<Id, int> firstLineOf;

  for (std::size_t r = 1; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    const std::string where = file + ":" + std::to_string(row.line) + ": ";
    if (row.cells.size() != header.cells.size()) {
      // Named at the first cell that is missing, or the first one too many.
      const std::size_t at = std::min(row.cells.size(), header.cells.size());
      const std::string column =
          "column " + std::to_string(at + 1) +
          (at < header.cells.size() ? " (" + std::string(CsvCells::Trim(header.cells[at])) + ")" : std::string());
      eng::Log::Error(where + column + ": the row has " + std::to_string(row.cells.size()) +
                      " cells but the header has " + std::to_string(header.cells.size()) + "; row skipped");
      continue;
    }
    auto cellError = [&](std::size_t column, std::string_view name, const std::string& why) {
      eng::Log::Error(where + "column " + std::to_string(column + 1) + " (" + std::string(name) + "): " + why +
                      "; row skipped");
    };

    R record;
    std::string why;
    Id id{};
    const std::string_view idCell = CsvCells::Trim(row.cells[idColumn]);
    auto parsedId = EnumFromName<Id>(idCell);
    if (!parsedId || *parsedId == Id::None) {
      cellError(idColumn, "Identifier", "unknown identifier \"" + std::string(idCell) + "\"");
      continue;
    }
    id = *parsedId;
    if (auto seen = firstLineOf.find(id); seen != firstLineOf.end()) {
      cellError(idColumn, "Identifier",
                "duplicate row for " + std::string(idCell) + " (first on line " + std::to_string(seen->second) + ")");
      continue;
    }
    record.*(TableSchema<R>::Id) = id;

    bool rowSound = true;
    for (const auto& column : columns) {
      const std::size_t at = columnOf.find(column.name)->second;
      if (!column.read(record, row.cells[at], why)) {
        cellError(at, column.name, why);
        rowSound = false;
      }
    }
    if (!rowSound) continue;
    firstLineOf.emplace(id, row.line);
    records.push_back(std::move(record));
  }

  return std::make_shared<const TableModel<R>>(std::move(records), file);
}

template std::shared_ptr<const TableModel<DungeonDataRecord>> TableLoader::Load<DungeonDataRecord>(std::string_view,
                                                                                                  std::string_view);
template std::shared_ptr<const TableModel<EnemyDataRecord>> TableLoader::Load<EnemyDataRecord>(std::string_view,
                                                                                              std::string_view);
template std::shared_ptr<const TableModel<TalentsDataRecord>> TableLoader::Load<TalentsDataRecord>(std::string_view,
                                                                                                  std::string_view);
template std::shared_ptr<const TableModel<TownItemsDataRecord>> TableLoader::Load<TownItemsDataRecord>(
    std::string_view, std::string_view);
template std::shared_ptr<const TableModel<EnemySkillsDataRecord>> TableLoader::Load<EnemySkillsDataRecord>(
    std::string_view, std::string_view);
template std::shared_ptr<const TableModel<TriviaDataRecord>> TableLoader::Load<TriviaDataRecord>(std::string_view,
                                                                                                std::string_view);
template std::shared_ptr<const TableModel<TreasureDataRecord>> TableLoader::Load<TreasureDataRecord>(
    std::string_view, std::string_view);
template std::shared_ptr<const TableModel<ScrollDataRecord>> TableLoader::Load<ScrollDataRecord>(std::string_view,
                                                                                                std::string_view);
template std::shared_ptr<const TableModel<TipsDataRecord>> TableLoader::Load<TipsDataRecord>(std::string_view,
                                                                                            std::string_view);
template std::shared_ptr<const TableModel<DepthEventDataRecord>> TableLoader::Load<DepthEventDataRecord>(
    std::string_view, std::string_view);
template std::shared_ptr<const TableModel<LayoutDataRecord>> TableLoader::Load<LayoutDataRecord>(std::string_view,
                                                                                                std::string_view);
