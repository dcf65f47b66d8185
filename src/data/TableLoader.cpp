/*
 * Turns CSV text into typed records, driven by one schema per record type. A schema points at the
 * identifier field, lists the columns with a reader for each, and adds rules between the cells of
 * a row. Load maps the header's names to positions, then takes each row through its cell count,
 * identifier, cells and rules, in that order. A row that fails is logged and dropped, while bad
 * quoting or a bad header gives nullptr. The explicit instantiations at the end make Load usable
 * from other source files, and they need the schemas to be declared before them.
 */
#include "data/TableLoader.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/CsvCells.h"
#include "data/CsvReader.h"
#include "engine/core/Log.h"

// Ties a column's name to the function that writes its cell into a record. On failure the function
// returns false and puts the reason in its last argument. The name is a view, so it must outlive
// the spec; the schemas here pass string literals.
template <class R>
struct ColumnSpec {
  std::string_view name;
  std::function<bool(R&, std::string_view, std::string&)> read;
};

// A rule between the cells of one row, named at the column that breaks it.
template <class R>
struct RowCheck {
  // Must also be one of the schema's columns: Load looks it up in the header map without testing
  // the result, relying on the earlier check for missing columns.
  std::string_view column;
  std::function<bool(const R&, std::string&)> holds;
};

namespace {

// The pointer to member is captured instead of a record, so one spec can fill the same field in
// every row's record.
template <class R>
ColumnSpec<R> Int(std::string_view name, int R::*field) {
  return {name, [field](R& r, std::string_view cell, std::string& why) { return CsvCells::ReadInt(cell, r.*field, why); }};
}

// A whole number that must lie within low to high: a negative quota or a
// chance above 100 would reach the rules as nonsense, or worse.
template <class R>
ColumnSpec<R> Int(std::string_view name, int R::*field, int low, int high) {
  // The value is stored before its range is tested, so a failing record keeps the bad number; Load
  // must drop that record. Both ends are allowed: with 0 to 100, the cell 100 passes and 101 gives
  // "101 is outside 0 to 100".
  return {name, [field, low, high](R& r, std::string_view cell, std::string& why) {
            if (!CsvCells::ReadInt(cell, r.*field, why)) return false;
            if (r.*field >= low && r.*field <= high) return true;
            why = std::to_string(r.*field) + " is outside " + std::to_string(low) + " to " + std::to_string(high);
            return false;
          }};
}

// Equal values pass, which lets a designer fix a stat to one number. A MinHealth of 12 with a
// MaxHealth of 9 is reported at the MinHealth column as "MinHealth 12 is above MaxHealth 9".
template <class R>
RowCheck<R> NotAbove(std::string_view minName, int R::*low, std::string_view maxName, int R::*high) {
  return {minName, [=](const R& r, std::string& why) {
            if (r.*low <= r.*high) return true;
            why = std::string(minName) + " " + std::to_string(r.*low) + " is above " + std::string(maxName) + " " +
                  std::to_string(r.*high);
            return false;
          }};
}

constexpr int kBig = 1000000;      // counts, prices and stats: far above any designer value
constexpr int kLastCell = 39;      // the board's cells are 0 to 39
// 39 + 1 = 40 cells. It caps the per-floor counts of a dungeon, so no single kind of content can
// be given more pieces than the board has cells.
constexpr int kCells = kLastCell + 1;

template <class R>
ColumnSpec<R> Bool(std::string_view name, bool R::*field) {
  return {name, [field](R& r, std::string_view cell, std::string& why) { return CsvCells::ReadBool(cell, r.*field, why); }};
}

// Reading text cannot fail, so the reader returns true for whatever the cell holds and leaves the
// reason untouched.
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

// E is deduced from the field's type, so the cell is read as that field's own enumeration and the
// schema need not name it.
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
  // Points at a private field, which the record's friend declaration permits. The identifier is
  // kept out of Columns because Load parses it first and writes it through this pointer.
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    // Columns are found by name, so their order here need not match the asset. It does set the
    // order in which faults within a row are logged.
    return {Int("MaxEnemiesPerFloor", &R::_maxEnemiesPerFloor, 0, kCells),
            Int("MaxTreasuresPerFloor", &R::_maxTreasuresPerFloor, 0, kCells),
            Int("MaxScrollsPerFloor", &R::_maxScrollsPerFloor, 0, kCells),
            Int("MaxQuestsPerFloor", &R::_maxQuestsPerFloor, 0, kCells),
            Int("DungeonMultiplier", &R::_dungeonMultiplier, 0, 1000),
            Text("NameEn", &R::_nameEn),
            Reference("Boss", &R::_boss),
            Int("DepthEventChances", &R::_depthEventChances, 0, 100),
            Text("EntranceQuote", &R::_entranceQuote)};
  }
  static std::vector<RowCheck<R>> Checks() { return {}; }
};

template <>
struct TableSchema<EnemyDataRecord> {
  using R = EnemyDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Int("MinHealth", &R::_minHealth, 0, kBig),
            Int("MaxHealth", &R::_maxHealth, 0, kBig),
            Int("MinAttack", &R::_minAttack, 0, kBig),
            Int("MaxAttack", &R::_maxAttack, 0, kBig),
            Int("MinDefense", &R::_minDefense, 0, kBig),
            Int("MaxDefense", &R::_maxDefense, 0, kBig),
            Int("ChanceToDamageDefense", &R::_chanceToDamageDefense, 0, 100),
            Int("ChanceToCrit", &R::_chanceToCrit, 0, 100),
            Int("DamageToDefense", &R::_damageToDefense, 0, kBig),
            Reference("Dungeon", &R::_dungeon),
            Int("PopulateFromDepth", &R::_populateFromDepth, 0, 999),
            Bool("IsBoss", &R::_isBoss),
            Reference("Skill", &R::_skill),
            Int("SkillStack", &R::_skillStack, 0, kBig),
            Enum("Type", &R::_type),
            Text("NameEn", &R::_nameEn),
            Text("QuoteEn", &R::_quoteEn),
            Text("QuoteByEn", &R::_quoteByEn),
            Int("CountToReach1", &R::_countToReach1, 0, kBig),
            Int("CountToReach2", &R::_countToReach2, 0, kBig),
            Int("CountToReach3", &R::_countToReach3, 0, kBig),
            Int("CountToReach4", &R::_countToReach4, 0, kBig),
            Int("CountToReach5", &R::_countToReach5, 0, kBig),
            Int("BaseReward", &R::_baseReward, 0, kBig),
            Int("BaseLoot", &R::_baseLoot, 0, kBig)};
  }
  // Load stops at the first rule that fails, so a row with both health and attack reversed logs
  // just the health fault until that is corrected.
  static std::vector<RowCheck<R>> Checks() {
    return {NotAbove("MinHealth", &R::_minHealth, "MaxHealth", &R::_maxHealth),
            NotAbove("MinAttack", &R::_minAttack, "MaxAttack", &R::_maxAttack),
            NotAbove("MinDefense", &R::_minDefense, "MaxDefense", &R::_maxDefense)};
  }
};

template <>
struct TableSchema<TalentsDataRecord> {
  using R = TalentsDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    // The record's default level of 0 lies outside 1 to 5, so a talent from a loaded table has its
    // level from the row.
    return {Int("Level", &R::_level, 1, 5), Text("Name", &R::_name), Text("Description", &R::_description)};
  }
  static std::vector<RowCheck<R>> Checks() { return {}; }
};

template <>
struct TableSchema<TownItemsDataRecord> {
  using R = TownItemsDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("NameEn", &R::_nameEn),        Text("ItemDescription", &R::_itemDescription),
            Enum("Building", &R::_building),    Int("BasePrice", &R::_basePrice, 0, kBig),
            Int("BuildingLevel", &R::_buildingLevel, 1, 5), Int("Discount", &R::_discount, 0, 100),
            Int("Power", &R::_power, 0, kBig),  Int("MaxCarry", &R::_maxCarry, 0, kBig)};
  }
  static std::vector<RowCheck<R>> Checks() { return {}; }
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
            Int("StackHealthDamage", &R::_stackHealthDamage, 0, kBig),
            Int("StackShieldDamage", &R::_stackShieldDamage, 0, kBig),
            Int("StackSwordDamage", &R::_stackSwordDamage, 0, kBig),
            Int("StackPotionDamage", &R::_stackPotionDamage, 0, kBig)};
  }
  static std::vector<RowCheck<R>> Checks() { return {}; }
};

template <>
struct TableSchema<TriviaDataRecord> {
  using R = TriviaDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    // The index is read without a range because its upper limit depends on how many options the
    // same row holds; Checks tests it once both cells are read.
    return {Text("TriviaQuestion", &R::_triviaQuestion), TextList("Options", &R::_options),
            Int("CorrectOptionIndex", &R::_correctOptionIndex)};
  }
  static std::vector<RowCheck<R>> Checks() {
    return {{"CorrectOptionIndex", [](const R& r, std::string& why) {
               // With three options the indices 0, 1 and 2 pass and 3 fails. A row without options
               // fails for any index, so a loaded question has at least one option.
               if (r._correctOptionIndex >= 0 && static_cast<std::size_t>(r._correctOptionIndex) < r._options.size()) {
                 return true;
               }
               why = std::to_string(r._correctOptionIndex) + " is not one of the " + std::to_string(r._options.size()) +
                     " options (counted from 0)";
               return false;
             }}};
  }
};

template <>
struct TableSchema<TreasureDataRecord> {
  using R = TreasureDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("NameEn", &R::_nameEn), Bool("ConvertsInCoins", &R::_convertsInCoins),
            Int("ValueInCoins", &R::_valueInCoins, 0, kBig),
            Int("QuantityAsRewardMin", &R::_quantityAsRewardMin, 0, kBig),
            Int("QuantityAsRewardMax", &R::_quantityAsRewardMax, 0, kBig)};
  }
  static std::vector<RowCheck<R>> Checks() {
    // The minimum may equal the maximum, which gives a fixed quantity.
    return {NotAbove("QuantityAsRewardMin", &R::_quantityAsRewardMin, "QuantityAsRewardMax", &R::_quantityAsRewardMax)};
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
  static std::vector<RowCheck<R>> Checks() { return {}; }
};

template <>
struct TableSchema<TipsDataRecord> {
  using R = TipsDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() { return {Text("TipEn", &R::_tipEn)}; }
  static std::vector<RowCheck<R>> Checks() { return {}; }
};

template <>
struct TableSchema<DepthEventDataRecord> {
  using R = DepthEventDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    return {Text("TitleEn", &R::_titleEn), Text("DescriptionEn", &R::_descriptionEn), Bool("Positive", &R::_positive)};
  }
  static std::vector<RowCheck<R>> Checks() { return {}; }
};

template <>
struct TableSchema<LayoutDataRecord> {
  using R = LayoutDataRecord;
  static constexpr auto Id = &R::_identifier;
  static std::vector<ColumnSpec<R>> Columns() {
    // One cell fills two fields here, which the shared helpers cannot do: the trimmed text is kept
    // as written, and the wall cells are decoded from it with 39 as the highest cell number.
    return {{"Layout",
             [](R& r, std::string_view cell, std::string& why) {
               r._layout = std::string(CsvCells::Trim(cell));
               return CsvCells::ReadWallCode(cell, kLastCell, r._wallCells, why);
             }},
            Int("EntranceTile", &R::_entranceTile, 0, kLastCell),
            Int("ExitTileOne", &R::_exitTileOne, 0, kLastCell),
            Int("ExitTileTwo", &R::_exitTileTwo, 0, kLastCell),
            Int("BossTile", &R::_bossTile, 0, kLastCell)};
  }
  static std::vector<RowCheck<R>> Checks() { return {}; }
};

// Each row gets a fresh record, so a fault in one cannot leak values into the next. A table with a
// header and no usable rows still gives a model, just an empty one; nullptr is kept for text that
// could not be read as a table.
template <class R>
std::shared_ptr<const TableModel<R>> TableLoader::Load(std::string_view fileName, std::string_view text) {
  using Id = typename R::IdentifierType;
  const std::string file(fileName);

  std::string csvError;
  auto rows = CsvReader::Parse(text, &csvError);
  if (!rows) {
    // The reader names the line and column in the loader's shape.
    eng::Log::Error(file + ":" + csvError);
    return nullptr;
  }
  if (rows->empty()) {
    eng::Log::Error(file + ": the table has no header row");
    return nullptr;
  }

  const CsvRow& header = rows->front();
  // The transparent comparator lets the map be searched with a string_view without building a
  // string for every lookup.
  std::map<std::string, std::size_t, std::less<>> columnOf;
  for (std::size_t c = 0; c < header.cells.size(); ++c) {
    std::string name(CsvCells::Trim(header.cells[c]));
    // emplace leaves an existing entry alone, so the first column of a name wins. For the header
    // "A,B,A", A stays at position 0 and the warning names column 3, as logged columns count from
    // 1.
    if (!columnOf.emplace(name, c).second) {
      eng::Log::Warning(file + ":" + std::to_string(header.line) + ": column " + std::to_string(c + 1) + " (" + name +
                        ") repeats an earlier column and is ignored");
    }
  }

  const auto columns = TableSchema<R>::Columns();
  // Missing columns are gathered before giving up, so one load reports them all instead of one per
  // attempt.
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

  // The result needs no test, here or in the lookups below, because a header without the column
  // has already ended the load.
  const std::size_t idColumn = columnOf.find("Identifier")->second;
  std::vector<R> records;
  // Holds accepted rows alone, with the line each one came from, for the message about a
  // duplicate.
  std::map<Id, int> firstLineOf;

  // Row 0 is the header, so the data starts at 1.
  for (std::size_t r = 1; r < rows->size(); ++r) {
    const CsvRow& row = (*rows)[r];
    const std::string where = file + ":" + std::to_string(row.line) + ": ";
    // This must come before any cell is read, since the header's positions are used as indices
    // into the row and a short row would be read past its end.
    if (row.cells.size() != header.cells.size()) {
      // Named at the first cell that is missing, or the first one too many.
      const std::size_t at = std::min(row.cells.size(), header.cells.size());
      // With a header of 5 cells, a row of 3 is reported at column 4 with that column's name, and
      // a row of 7 at column 6 with no name, as the header has none for it.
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
    // None is what a record holds before it is loaded, so a row may not claim it even though it is
    // a valid name of the enumeration.
    if (!parsedId || *parsedId == Id::None) {
      cellError(idColumn, "Identifier", "unknown identifier \"" + std::string(idCell) + "\"");
      continue;
    }
    id = *parsedId;
    // The first sound row for an identifier wins, and later ones are dropped even if their cells
    // differ.
    if (auto seen = firstLineOf.find(id); seen != firstLineOf.end()) {
      cellError(idColumn, "Identifier",
                "duplicate row for " + std::string(idCell) + " (first on line " + std::to_string(seen->second) + ")");
      continue;
    }
    record.*(TableSchema<R>::Id) = id;

    // Reading goes on after a bad cell, so each faulty cell of the row is logged in one pass.
    bool rowSound = true;
    for (const auto& column : columns) {
      const std::size_t at = columnOf.find(column.name)->second;
      if (!column.read(record, row.cells[at], why)) {
        cellError(at, column.name, why);
        rowSound = false;
      }
    }
    if (!rowSound) continue;
    // The rules run only on a row whose cells were all read; otherwise they could compare a value
    // with a default and log a fault that is not there.
    for (const auto& check : TableSchema<R>::Checks()) {
      if (check.holds(record, why)) continue;
      cellError(columnOf.find(check.column)->second, check.column, why);
      rowSound = false;
      break;
    }
    if (!rowSound) continue;
    // Noted only now, after every test, so a faulty row does not make a later sound row with the
    // same identifier count as a duplicate.
    firstLineOf.emplace(id, row.line);
    records.push_back(std::move(record));
  }

  // The records are moved into the model and shared as const, so their addresses stay valid for as
  // long as someone holds the model.
  return std::make_shared<const TableModel<R>>(std::move(records), file);
}

// The template's body is in this source file, so a new record type needs a line here besides its
// schema; without it, callers elsewhere fail to link.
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
