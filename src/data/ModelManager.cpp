/*
 * Keeps at most one parsed model per table in a single shared state and fills it from a CSV asset,
 * either at once inside a lookup or in the background. A GetRecord call goes through the table's
 * accessor to ModelOf, which calls Initialize when the slot is empty, and from there to
 * ParseSheet. Background requests wait in a map, and their callbacks are moved out before they
 * run. Unload and Reset release models, so pointers handed out earlier become invalid, and the
 * unload count tells their holders to look again. Nothing here locks, so calls belong on one
 * thread.
 */
#include "data/ModelManager.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "data/TableLoader.h"
#include "engine/core/AssetStore.h"
#include "engine/core/Log.h"

namespace {

// One background read and everyone waiting for it: later calls for the same table append a
// callback instead of starting a second read. The token tells this request from a later one for
// the same table.
struct LoadRequest {
  std::uint64_t token = 0;
  std::vector<std::function<void(bool)>> callbacks;
};

struct State {
  // Indexed by the numeric value of DatasheetType, so every known value must stay below 12. The
  // element type is erased, but a shared_ptr keeps the deleter it was created with, so a reset
  // still destroys the real model.
  std::array<std::shared_ptr<const void>, 12> models;
  // Tables that failed to load: a lookup does not read and report them again
  // (a game asks for records every frame); Initialize or Reset tries anew.
  std::array<bool, 12> failed{};
  std::map<DatasheetType, LoadRequest> loadRequests;
  std::uint64_t unloadCount = 0;
  // Reset leaves this alone, so a read begun before a Reset cannot carry the token of a request
  // made after it.
  std::uint64_t nextToken = 1;
  std::string folder = "data";
};

// Built on the first call, so a lookup made from another file's static initializer finds it ready.
State& S() {
  static State state;
  return state;
}

bool Known(DatasheetType type) { return EnumIsKnown(type); }

std::size_t Slot(DatasheetType type) { return static_cast<std::size_t>(type); }

std::string SheetName(DatasheetType type) {
  // A value without a name still gives printable text for the log: an unnamed 99 becomes
  // "DatasheetType 99".
  std::string_view name = EnumName(type);
  return name.empty() ? "DatasheetType " + std::to_string(static_cast<int>(type)) : std::string(name);
}

std::shared_ptr<const void> ParseSheet(DatasheetType type, std::string_view text) {
  const std::string file = SheetName(type) + ".csv";
  // Each case must pair a sheet with the record type whose Sheet is that value, because ModelOf
  // casts the untyped pointer back on that basis. A value without a case ends in nullptr, which
  // counts as a table that did not load.
  switch (type) {
    case DatasheetType::DungeonData: return TableLoader::Load<DungeonDataRecord>(file, text);
    case DatasheetType::EnemyData: return TableLoader::Load<EnemyDataRecord>(file, text);
    case DatasheetType::TalentsData: return TableLoader::Load<TalentsDataRecord>(file, text);
    case DatasheetType::TownItemsData: return TableLoader::Load<TownItemsDataRecord>(file, text);
    case DatasheetType::EnemySkillsData: return TableLoader::Load<EnemySkillsDataRecord>(file, text);
    case DatasheetType::TriviaData: return TableLoader::Load<TriviaDataRecord>(file, text);
    case DatasheetType::TreasureData: return TableLoader::Load<TreasureDataRecord>(file, text);
    case DatasheetType::ScrollData: return TableLoader::Load<ScrollDataRecord>(file, text);
    case DatasheetType::TipsData: return TableLoader::Load<TipsDataRecord>(file, text);
    case DatasheetType::DepthEventData: return TableLoader::Load<DepthEventDataRecord>(file, text);
    case DatasheetType::LayoutData: return TableLoader::Load<LayoutDataRecord>(file, text);
  }
  return nullptr;
}

// Owns the callbacks, so they outlive the erased request and one of them may start a new request
// for the same table. InitializeAsync can queue empty functions; they are skipped here because
// calling one would throw.
void CallBack(std::vector<std::function<void(bool)>> callbacks, bool loaded) {
  for (auto& callback : callbacks) {
    if (callback) callback(loaded);
  }
}

}  // namespace

// Reads the asset inside the call if the slot is empty and no failure is flagged; after a failed
// Initialize it costs only a flag test and gives nullptr. The pointer does not own the model, so
// it must not be kept across an Unload or Reset.
template <class R>
const TableModel<R>* ModelManager::ModelOf() {
  if (!IsLoaded(R::Sheet) && !S().failed[Slot(R::Sheet)]) Initialize(R::Sheet);
  return static_cast<const TableModel<R>*>(S().models[Slot(R::Sheet)].get());
}

// The template's body is visible only in this file, so other files can link only to the
// instantiations listed here. A new record type needs a line here as well as a case in ParseSheet.
template const TableModel<DungeonDataRecord>* ModelManager::ModelOf<DungeonDataRecord>();
template const TableModel<EnemyDataRecord>* ModelManager::ModelOf<EnemyDataRecord>();
template const TableModel<TalentsDataRecord>* ModelManager::ModelOf<TalentsDataRecord>();
template const TableModel<TownItemsDataRecord>* ModelManager::ModelOf<TownItemsDataRecord>();
template const TableModel<EnemySkillsDataRecord>* ModelManager::ModelOf<EnemySkillsDataRecord>();
template const TableModel<TriviaDataRecord>* ModelManager::ModelOf<TriviaDataRecord>();
template const TableModel<TreasureDataRecord>* ModelManager::ModelOf<TreasureDataRecord>();
template const TableModel<ScrollDataRecord>* ModelManager::ModelOf<ScrollDataRecord>();
template const TableModel<TipsDataRecord>* ModelManager::ModelOf<TipsDataRecord>();
template const TableModel<DepthEventDataRecord>* ModelManager::ModelOf<DepthEventDataRecord>();
template const TableModel<LayoutDataRecord>* ModelManager::ModelOf<LayoutDataRecord>();

const ::DungeonDataModel* ModelManager::DungeonDataModel() { return ModelOf<DungeonDataRecord>(); }
const ::EnemyDataModel* ModelManager::EnemyDataModel() { return ModelOf<EnemyDataRecord>(); }
const ::TalentsDataModel* ModelManager::TalentsDataModel() { return ModelOf<TalentsDataRecord>(); }
const ::TownItemsDataModel* ModelManager::TownItemsDataModel() { return ModelOf<TownItemsDataRecord>(); }
const ::EnemySkillsDataModel* ModelManager::EnemySkillsDataModel() { return ModelOf<EnemySkillsDataRecord>(); }
const ::TriviaDataModel* ModelManager::TriviaDataModel() { return ModelOf<TriviaDataRecord>(); }
const ::TreasureDataModel* ModelManager::TreasureDataModel() { return ModelOf<TreasureDataRecord>(); }
const ::ScrollDataModel* ModelManager::ScrollDataModel() { return ModelOf<ScrollDataRecord>(); }
const ::TipsDataModel* ModelManager::TipsDataModel() { return ModelOf<TipsDataRecord>(); }
const ::DepthEventDataModel* ModelManager::DepthEventDataModel() { return ModelOf<DepthEventDataRecord>(); }
const ::LayoutDataModel* ModelManager::LayoutDataModel() { return ModelOf<LayoutDataRecord>(); }

// Known comes first because it keeps Slot from indexing past the array.
bool ModelManager::IsLoaded(DatasheetType type) { return Known(type) && S().models[Slot(type)] != nullptr; }

bool ModelManager::IsLoadPending(DatasheetType type) { return S().loadRequests.count(type) != 0; }

// Starts at 0 and is never set back, so an unchanged count means that no table was released in
// between.
std::uint64_t ModelManager::UnloadCount() { return S().unloadCount; }
std::uint64_t RecordTablesUnloadCount() { return ModelManager::UnloadCount(); }

// Affects later reads only: loaded tables stay, and a table flagged as failed is not looked for in
// the new folder until Initialize or Reset.
void ModelManager::SetTableFolder(std::string folder) { S().folder = std::move(folder); }

const std::string& ModelManager::TableFolder() { return S().folder; }

std::string ModelManager::AssetPath(DatasheetType type) {
  const std::string& folder = S().folder;
  // With folder "data" and a sheet named LayoutData this gives "data/LayoutData.csv"; an empty
  // folder adds no slash, so the path stays relative.
  return (folder.empty() ? std::string() : folder + "/") + SheetName(type) + ".csv";
}

void ModelManager::Initialize(DatasheetType type) {
  if (!Known(type)) {
    eng::Log::Error("There is no table for " + SheetName(type));
    return;
  }
  State& s = S();
  // Replacing a loaded model would leave handed-out pointers dangling without raising the unload
  // count.
  if (IsLoaded(type)) {
    eng::Log::Warning(SheetName(type) + " is already initialized");
    return;
  }
  if (auto text = eng::AssetStore::ReadText(AssetPath(type))) {
    s.models[Slot(type)] = ParseSheet(type, *text);
  }
  // Covers both a missing asset and a parse that gave nullptr, and clears the flag when a retry
  // succeeds.
  s.failed[Slot(type)] = !IsLoaded(type);
  if (auto pending = s.loadRequests.find(type); pending != s.loadRequests.end()) {
    eng::Log::Warning("The background load of " + SheetName(type) + " is cancelled: the table was loaded at once");
    // Move the callbacks out and erase the request before calling anyone: a callback may change
    // the map, and it should no longer see this load as pending.
    auto callbacks = std::move(pending->second.callbacks);
    s.loadRequests.erase(pending);
    CallBack(std::move(callbacks), IsLoaded(type));
  }
}

// The callback runs before this returns if the type is unknown or the table is already loaded;
// otherwise it waits for the read.
void ModelManager::InitializeAsync(DatasheetType type, std::function<void(bool)> callback) {
  if (!Known(type)) {
    eng::Log::Error("There is no table for " + SheetName(type));
    if (callback) callback(false);
    return;
  }
  State& s = S();
  if (IsLoaded(type)) {
    eng::Log::Warning(SheetName(type) + " is already initialized");
    if (callback) callback(true);
    return;
  }
  if (auto pending = s.loadRequests.find(type); pending != s.loadRequests.end()) {
    pending->second.callbacks.push_back(std::move(callback));
    return;
  }
  const std::uint64_t token = s.nextToken++;
  LoadRequest request;
  request.token = token;
  request.callbacks.push_back(std::move(callback));
  // Registered before the read starts, so that a completion finds its request however early it
  // comes.
  s.loadRequests.emplace(type, std::move(request));

  eng::AssetStore::LoadTextAsync(AssetPath(type), [type, token](std::optional<std::string> text) {
    State& st = S();
    // Say request 1 was answered by an Initialize that failed, and a new call then made request 2.
    // When read 1 completes, it finds token 2 and leaves that request to its own read.
    auto pending = st.loadRequests.find(type);
    // A request cancelled or replaced meanwhile has been answered already.
    if (pending == st.loadRequests.end() || pending->second.token != token) return;
    // A failure here does not set the failed flag, so a later lookup may still try the table at
    // once.
    if (text && !IsLoaded(type)) st.models[Slot(type)] = ParseSheet(type, *text);
    auto callbacks = std::move(pending->second.callbacks);
    st.loadRequests.erase(pending);
    CallBack(std::move(callbacks), IsLoaded(type));
  });
}

void ModelManager::Unload(DatasheetType type) {
  State& s = S();
  if (!IsLoaded(type)) {
    eng::Log::Warning(SheetName(type) + " is not loaded");
    return;
  }
  s.models[Slot(type)].reset();
  ++s.unloadCount;
  if (auto pending = s.loadRequests.find(type); pending != s.loadRequests.end()) {
    auto callbacks = std::move(pending->second.callbacks);
    s.loadRequests.erase(pending);
    CallBack(std::move(callbacks), false);
  }
}

// Ignores the failed flags, so tables that failed before are read again; loaded ones only log a
// warning.
void ModelManager::InitializeAll() {
  for (const auto& [type, name] : EnumEntriesOf<DatasheetType>()) Initialize(type);
}

void ModelManager::Reset() {
  State& s = S();
  for (auto& model : s.models) model.reset();
  s.failed = {};
  // Raised once however many tables were released, which is enough because holders compare the
  // count for equality.
  ++s.unloadCount;
  s.loadRequests.clear();
}

// The identifier's enum type selects the overload and with it the table. The first call may read
// the asset; a table that cannot be loaded gives nullptr.
const DungeonDataRecord* GetRecord(DungeonDataIdentifier id, bool editable) {
  auto* model = ModelManager::DungeonDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const EnemyDataRecord* GetRecord(EnemyDataIdentifier id, bool editable) {
  auto* model = ModelManager::EnemyDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const TalentsDataRecord* GetRecord(TalentsDataIdentifier id, bool editable) {
  auto* model = ModelManager::TalentsDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const TownItemsDataRecord* GetRecord(TownItemsDataIdentifier id, bool editable) {
  auto* model = ModelManager::TownItemsDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const EnemySkillsDataRecord* GetRecord(EnemySkillsDataIdentifier id, bool editable) {
  auto* model = ModelManager::EnemySkillsDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const TriviaDataRecord* GetRecord(TriviaDataIdentifier id, bool editable) {
  auto* model = ModelManager::TriviaDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const TreasureDataRecord* GetRecord(TreasureDataIdentifier id, bool editable) {
  auto* model = ModelManager::TreasureDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const ScrollDataRecord* GetRecord(ScrollDataIdentifier id, bool editable) {
  auto* model = ModelManager::ScrollDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const TipsDataRecord* GetRecord(TipsDataIdentifier id, bool editable) {
  auto* model = ModelManager::TipsDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const DepthEventDataRecord* GetRecord(DepthEventDataIdentifier id, bool editable) {
  auto* model = ModelManager::DepthEventDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
const LayoutDataRecord* GetRecord(LayoutDataIdentifier id, bool editable) {
  auto* model = ModelManager::LayoutDataModel();
  return model ? model->GetRecord(id, editable) : nullptr;
}
