/*
 * Answers queries over whole tables by walking an identifier enumeration and fetching each row
 * from the table's model, so results follow the order of the enumeration and not that of the
 * asset. Plain lists come from AllOf, while the filtered queries drop null rows and compare
 * identifiers or names.
 */
#include "data/RecordsHelper.h"

#include "data/ModelManager.h"

namespace {

template <class R>
std::vector<const R*> AllOf() {
  using Id = typename R::IdentifierType;
  // One element per identifier except None, null where there is no row. If the table did not load,
  // the list has its usual length but holds only nulls, so callers must check each element.
  std::vector<const R*> list;
  const TableModel<R>* model = ModelManager::ModelOf<R>();
  for (const auto& [id, name] : EnumEntriesOf<Id>()) {
    if (id == Id::None) continue;
    list.push_back(model ? model->GetRecord(id) : nullptr);
  }
  return list;
}

}  // namespace

std::vector<const DungeonDataRecord*> RecordsHelper::GetAllDungeons() { return AllOf<DungeonDataRecord>(); }

const DungeonDataRecord* RecordsHelper::GetDungeon(std::string_view identifierName) {
  for (const DungeonDataRecord* record : GetAllDungeons()) {
    if (record != nullptr && EnumName(record->Identifier()) == identifierName) return record;
  }
  return nullptr;
}

std::vector<const EnemyDataRecord*> RecordsHelper::GetAllEnemies() { return AllOf<EnemyDataRecord>(); }

std::vector<const EnemyDataRecord*> RecordsHelper::GetAllEnemies(DungeonDataIdentifier dungeon) {
  std::vector<const EnemyDataRecord*> list;
  for (const EnemyDataRecord* enemy : AllOf<EnemyDataRecord>()) {
    if (!enemy) continue;
    // An enemy without a dungeon record is left out, whichever dungeon is asked for.
    const DungeonDataRecord* home = enemy->Dungeon();
    if (home && home->Identifier() == dungeon) list.push_back(enemy);
  }
  return list;
}

std::vector<const EnemySkillsDataRecord*> RecordsHelper::GetAllEnemySkills() { return AllOf<EnemySkillsDataRecord>(); }
std::vector<const TalentsDataRecord*> RecordsHelper::GetAllTalents() { return AllOf<TalentsDataRecord>(); }
std::vector<const TownItemsDataRecord*> RecordsHelper::GetAllTownItems() { return AllOf<TownItemsDataRecord>(); }

bool RecordsHelper::BelongsTo(TownItemsDataIdentifier identifier, TownItemsRoot root) {
  const std::string_view name = EnumName(identifier);
  const std::string_view family = EnumName(root);
  // Membership is a name prefix: a root named Forge would take in ForgeTwo but not OldForge.
  // Without the empty check, a root with no name would match every item.
  return !family.empty() && name.substr(0, family.size()) == family;
}

// Asked for by the carry limits at every pickup: walks the table in place, in the
// same order as GetAllTownItems, without listing it first.
const TownItemsDataRecord* RecordsHelper::GetTownItem(TownItemsRoot root, int level) {
  const TableModel<TownItemsDataRecord>* model = ModelManager::ModelOf<TownItemsDataRecord>();
  if (model == nullptr) return nullptr;
  for (const auto& [id, name] : EnumEntriesOf<TownItemsDataRecord::IdentifierType>()) {
    if (id == TownItemsDataRecord::IdentifierType::None) continue;
    const TownItemsDataRecord* item = model->GetRecord(id);
    // The first match in enumeration order wins; the cheap level test spares most name
    // comparisons.
    if (item && item->BuildingLevel() == level && BelongsTo(item->Identifier(), root)) return item;
  }
  return nullptr;
}

// The vector is new on each call, but its pointers are borrowed and end with the table's Unload or
// Reset.
std::vector<const TriviaDataRecord*> RecordsHelper::GetAllTrivias() { return AllOf<TriviaDataRecord>(); }
std::vector<const ScrollDataRecord*> RecordsHelper::GetAllScrolls() { return AllOf<ScrollDataRecord>(); }
std::vector<const TipsDataRecord*> RecordsHelper::GetAllTips() { return AllOf<TipsDataRecord>(); }
std::vector<const DepthEventDataRecord*> RecordsHelper::GetAllDepthEvents() { return AllOf<DepthEventDataRecord>(); }
std::vector<const LayoutDataRecord*> RecordsHelper::GetAllDungeonLayouts() { return AllOf<LayoutDataRecord>(); }
