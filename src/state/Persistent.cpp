#include "state/Persistent.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>

#include "data/DepthEventDataRecord.h"
#include "data/DungeonDataRecord.h"
#include "data/RecordsHelper.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/TextureStore.h"
#include "state/SaveFile.h"
#include "state/StaticUtility.h"
#include "state/TalentsManager.h"

namespace {

std::string Markup(std::string_view colour, std::string_view text) {
  return "<color=" + std::string(colour) + ">" + std::string(text) + "</color>";
}

int Clamp32(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

constexpr int kVerifyAttempts = 3;
constexpr int kMaxDifficulty = 5;
constexpr int kMaxBuildingLevel = 5;
constexpr int kMaxSwordIndex = 14;

}  // namespace

Persistent::Links& Persistent::links() {
  static Links wiring;
  return wiring;
}

Persistent* Persistent::Instance() { return eng::SingletonSlot<Persistent>::Get(); }

Persistent::Persistent()
    : eng::Node("Persistent"),
      _gameData(std::make_unique<GameData>()),
      _depthEventsManager(std::make_unique<::DepthEventsManager>()),
      _imagesManager(std::make_unique<::ImagesManager>()) {}

Persistent::~Persistent() {
  if (_subscribed) {
    OnDataSavedOrLoaded.Unsubscribe(_verifySubscription);
    eng::SceneManager::Instance().SceneLoaded.Unsubscribe(_sceneSubscription);
    _subscribed = false;
  }
  eng::SingletonSlot<Persistent>::Clear(this);
}

void Persistent::ResetForTests() {
  eng::SingletonSlot<Persistent>::Reset();
  OnDataVerified.Clear();
}

// ---------------------------------------------------------------- start-up

void Persistent::Awake() {
  eng::Log::Info("Init Persistent");
  eng::App::SetTargetFrameRate(60);

  // A second copy (a scene loaded again) leaves the first in charge.
  if (Persistent* existing = Instance(); existing != nullptr && existing != this) {
    Destroy();
    return;
  }
  _verifySubscription = OnDataSavedOrLoaded.Subscribe([this] { VerifyData(); });
  _sceneSubscription =
      eng::SceneManager::Instance().SceneLoaded.Subscribe([this](const std::string& name) { OnSceneLoaded(name); });
  _subscribed = true;
  eng::SingletonSlot<Persistent>::Set(this);
  if (Parent() != &eng::SceneManager::Instance().PersistentRoot()) KeepAcrossScenes();

  _dataFilePath = eng::App::DataFolder() + "/" + SaveFile::FileName;
  eng::Log::Info("dataFilePath: " + _dataFilePath);

  _gameData = std::make_unique<GameData>();
  _depthEventsManager = std::make_unique<::DepthEventsManager>();
  _imagesManager = std::make_unique<::ImagesManager>();

  // The game goes on in memory even when the data folder cannot be written.
  try {
    if (_dataFilePath.empty() || !eng::Files::Exists(_dataFilePath)) {
      ResetPlayerData();
    } else {
      LoadPlayerData();
    }
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("Could not write the save file: ") + error.what());
  }
}

void Persistent::OnDestroy() {
  if (_subscribed) {
    OnDataSavedOrLoaded.Unsubscribe(_verifySubscription);
    eng::SceneManager::Instance().SceneLoaded.Unsubscribe(_sceneSubscription);
    _subscribed = false;
  }
  eng::SingletonSlot<Persistent>::Clear(this);
}

// ---------------------------------------------------------------- save file

void Persistent::SavePlayerData() {
  eng::Log::Info(Markup("#fe5900", "------ SAVING Player data ------"));
  SaveFile::WriteInBackground(_dataFilePath, *_gameData);
  OnDataSavedOrLoaded.Invoke();
}

void Persistent::LoadPlayerData() {
  eng::Log::Info(Markup("#5CAA52", "------ LOADING Player data ------"));
  if (!eng::Files::Exists(_dataFilePath)) {
    eng::Log::Warning("Could not load GameData");
    return;
  }
  std::string why;
  auto tree = SaveFile::Read(_dataFilePath, &why);
  if (!tree) {
    // The file stays until the next save overwrites it with the live tree.
    eng::Log::Error("Could not load GameData from " + _dataFilePath + ": " + why);
    return;
  }
  _gameData = std::make_unique<GameData>(std::move(*tree));
  // Only a tree read from disk can bring values the rules never produce.
  _repairOnCheck = true;
  OnDataSavedOrLoaded.Invoke();
  _repairOnCheck = false;
}

void Persistent::ResetPlayerData() {
  if (eng::Files::Exists(_dataFilePath)) eng::Files::Delete(_dataFilePath);
  _gameData = std::make_unique<GameData>();
  SavePlayerData();
}

void Persistent::VerifyData() {
  // Taken at once: a reset inside this check saves and checks again, and that
  // check follows a save, not a load.
  const bool repair = std::exchange(_repairOnCheck, false);
  if (attampts <= 0) {
    eng::Log::Error("Data verification attempts are exausted");
    return;
  }
  --attampts;
  if (!_gameData) {
    ResetPlayerData();
    eng::Log::Info(Markup("#0B610B", "Could not Load the gamne!"));
    return;
  }
  if (repair) RepairData();
  const PlayerData& player = _gameData->D_Player;
  auto report = [](const std::string& line) { eng::Log::Info(Markup("#5758b4", line)); };
  report("------ Verifying Player data ------");
  report("playerPotions: " + std::to_string(player.D_PlayerPotions));
  report("cureDebuffPotions: " + std::to_string(player.D_PlayerTonics));
  report("playerCoins: " + std::to_string(player.D_PlayerCoins));
  report("playerAttackDamage: " + std::to_string(player.D_PlayerAttack));
  report("playerDefense: " + std::to_string(player.D_PlayerDefense));
  report("playerTeleportStones: " + std::to_string(player.D_PlayerStones));
  report("------ Player data report end ------");
  attampts = kVerifyAttempts;
  OnDataVerified.Invoke();
}

// Values that later rules index with or count down from; a hand-edited or old
// file holding one out of range would break them, so it is brought to the
// nearest value they can work with.
void Persistent::RepairData() {
  GameData& data = *_gameData;
  auto repair = [](int& value, int fixed, const std::string& field) {
    if (value == fixed) return;
    eng::Log::Warning("Save data repaired: " + field + " was " + std::to_string(value) + ", now " +
                      std::to_string(fixed));
    value = fixed;
  };
  auto clampTo = [&](int& value, int low, int high, const std::string& field) {
    repair(value, std::clamp(value, low, high), field);
  };

  const std::array<std::pair<TheDungeonData*, const char*>, 5> dungeons{{
      {&data.D_Dungeons.D_HauntedHouse, "D_HauntedHouse"},
      {&data.D_Dungeons.D_Caves, "D_Caves"},
      {&data.D_Dungeons.D_Volcano, "D_Volcano"},
      {&data.D_Dungeons.D_Prisons, "D_Prisons"},
      {&data.D_Dungeons.D_Abyss, "D_Abyss"},
  }};
  for (auto& [dungeon, name] : dungeons) {
    clampTo(dungeon->D_Difficulty, 1, kMaxDifficulty, std::string(name) + ".D_Difficulty");
  }

  TownData& town = data.D_Town;
  clampTo(town.D_AlchemistLevel, 1, kMaxBuildingLevel, "D_AlchemistLevel");
  clampTo(town.D_BlacksmithLevel, 1, kMaxBuildingLevel, "D_BlacksmithLevel");
  clampTo(town.D_HunterLevel, 1, kMaxBuildingLevel, "D_HunterLevel");
  clampTo(town.D_WizardLevel, 1, kMaxBuildingLevel, "D_WizardLevel");

  const std::array<std::pair<int*, const char*>, 5> tiers{{
      {&town.D_TalentLevelOne, "D_TalentLevelOne"},
      {&town.D_TalentLevelTwo, "D_TalentLevelTwo"},
      {&town.D_TalentLevelThree, "D_TalentLevelThree"},
      {&town.D_TalentLevelFour, "D_TalentLevelFour"},
      {&town.D_TalentLevelFive, "D_TalentLevelFive"},
  }};
  for (int tier = 1; tier <= 5; ++tier) {
    int& chosen = *tiers[static_cast<std::size_t>(tier - 1)].first;
    if (chosen == -1 || TalentsManager::TierOf(chosen) == tier) continue;
    // The nearest index this tier can hold; "none" wins a tie.
    int best = -1;
    std::int64_t bestDistance = std::llabs(static_cast<std::int64_t>(chosen) + 1);
    for (int index = 0; index < TalentsManager::TalentCount; ++index) {
      if (TalentsManager::TierOf(index) != tier) continue;
      const std::int64_t distance = std::llabs(static_cast<std::int64_t>(chosen) - index);
      if (distance < bestDistance) {
        best = index;
        bestDistance = distance;
      }
    }
    repair(chosen, best, tiers[static_cast<std::size_t>(tier - 1)].second);
  }

  PlayerData& player = data.D_Player;
  const std::array<std::pair<int*, const char*>, 11> counts{{
      {&player.D_PlayerPotions, "D_PlayerPotions"},
      {&player.D_PlayerTonics, "D_PlayerTonics"},
      {&player.D_PlayerStones, "D_PlayerStones"},
      {&player.ScrollCount_Vampirism, "ScrollCount_Vampirism"},
      {&player.ScrollCount_Healing, "ScrollCount_Healing"},
      {&player.ScrollCount_Fire, "ScrollCount_Fire"},
      {&player.ScrollCount_Ice, "ScrollCount_Ice"},
      {&player.ScrollCount_Portal, "ScrollCount_Portal"},
      {&player.ScrollCount_Vision, "ScrollCount_Vision"},
      {&player.ScrollCount_Strenght, "ScrollCount_Strenght"},
      {&player.ScrollCount_Gold, "ScrollCount_Gold"},
  }};
  for (auto& [count, name] : counts) repair(*count, std::max(*count, 0), name);
}

// ---------------------------------------------------------------- derived values

Persistent::Scenes Persistent::CurrentScene() const {
  const std::string& name = eng::SceneManager::Instance().CurrentName();
  auto scene = EnumFromName<Scenes>(name);
  if (!scene) {
    eng::Log::Error("The scene \"" + name + "\" is not one of the game's scenes");
    return Scenes::None;
  }
  return *scene;
}

TheDungeonData* Persistent::GetDungeonData(Dungeons::DungeonType type) {
  DungeonsData& d = _gameData->D_Dungeons;
  switch (type) {
    case Dungeons::DungeonType::TheHauntedHouse: return &d.D_HauntedHouse;
    case Dungeons::DungeonType::TheCaves: return &d.D_Caves;
    case Dungeons::DungeonType::TheVolcano: return &d.D_Volcano;
    case Dungeons::DungeonType::ThePrisons: return &d.D_Prisons;
    case Dungeons::DungeonType::TheAbyss: return &d.D_Abyss;
  }
  return nullptr;
}

TheDungeonData& Persistent::CurrentDungeonData() {
  TheDungeonData* current = GetDungeonData(_gameData->D_Dungeons.D_CurrentDungeonType);
  // The reader accepts only the five names, so this holds for loaded data;
  // a value set out of range in memory falls back to the first dungeon.
  return current ? *current : _gameData->D_Dungeons.D_HauntedHouse;
}

int Persistent::PotionPower() const {
  const float power = static_cast<float>(_gameData->D_Player.D_PlayerBaseLife) * 0.2f;
  return static_cast<int>(power);
}

int Persistent::PlayerBonusedDefense() const { return MagicBonusDefense + _gameData->D_Player.D_PlayerDefense; }

int Persistent::PlayerBonusedAttack() const {
  float multiplier = 1.0f;
  if (const DepthEventDataRecord* active = _depthEventsManager->CurrentActiveEvent()) {
    if (active->Identifier() == DepthEventDataIdentifier::WellRested) multiplier = 2.0f;
    if (active->Identifier() == DepthEventDataIdentifier::FireDragon) multiplier = 0.8f;
  }
  const float attack = multiplier * static_cast<float>(MagicBonusAttack + _gameData->D_Player.D_PlayerAttack);
  return static_cast<int>(std::ceil(attack));
}

// ---------------------------------------------------------------- rules

bool Persistent::TalentActive(int index) const { return TalentsManager::IsTalentActiveIn(_gameData->D_Town, index); }

void Persistent::PlaySound(AudioEngine::Clips clip) const {
  if (links().playSound) {
    links().playSound(EnumName(clip));
    return;
  }
  if (AudioEngine* audio = AudioEngine::Instance()) audio->PlaySound(clip);
}

void Persistent::ChangeCoinsAmount(int amount, bool saveData) {
  std::int64_t change = amount;
  if (amount > 0 && TalentActive(10)) change += StaticUtility::RoundedPercentageOf(10.0f, static_cast<float>(amount));
  PlaySound(AudioEngine::Clips::CoinPickup);
  const std::int64_t coins = static_cast<std::int64_t>(_gameData->D_Player.D_PlayerCoins) + change;
  _gameData->D_Player.D_PlayerCoins = Clamp32(std::max<std::int64_t>(coins, 0));
  if (saveData) SavePlayerData();
}

bool Persistent::AddLife(int amount) {
  std::int64_t heal = amount;
  if (TalentActive(5)) heal += StaticUtility::RoundedPercentageOf(10.0f, static_cast<float>(amount));
  const int baseLife = _gameData->D_Player.D_PlayerBaseLife;
  const bool wasHurt = _currentPlayerLife < baseLife;
  if (wasHurt) {
    const std::int64_t life = std::min<std::int64_t>(_currentPlayerLife + heal, baseLife);
    _currentPlayerLife = Clamp32(life);
  }
  return wasHurt;
}

bool Persistent::RemoveLife(int amount) {
  const std::int64_t left = static_cast<std::int64_t>(_currentPlayerLife) - amount;
  _currentPlayerLife = Clamp32(std::max<std::int64_t>(left, 0));
  return left > 0;
}

void Persistent::ChangeDefenseAmount(int amount, bool saveData) {
  const std::int64_t defence = static_cast<std::int64_t>(_gameData->D_Player.D_PlayerDefense) + amount;
  _gameData->D_Player.D_PlayerDefense = Clamp32(std::max<std::int64_t>(defence, 0));
  if (saveData) SavePlayerData();
}

int Persistent::GetDungeonDifficulty(Dungeons::DungeonType type) {
  TheDungeonData* dungeon = GetDungeonData(type);
  return dungeon ? dungeon->D_Difficulty : -1;
}

bool Persistent::IsDungeonUnlocked(Dungeons::DungeonType type) const {
  const DungeonsData& d = _gameData->D_Dungeons;
  switch (type) {
    case Dungeons::DungeonType::TheHauntedHouse: return true;
    case Dungeons::DungeonType::TheCaves: return d.D_HauntedHouse.D_BossKilled;
    case Dungeons::DungeonType::TheVolcano: return d.D_Caves.D_BossKilled;
    case Dungeons::DungeonType::ThePrisons: return d.D_Volcano.D_BossKilled;
    case Dungeons::DungeonType::TheAbyss: return d.D_Prisons.D_BossKilled;
  }
  return false;
}

void Persistent::SelectDungeonType(Dungeons::DungeonType type) {
  // The save file names the choice; a value without a name would make the
  // next file unreadable and cost the player all progress.
  if (!EnumIsKnown(type)) {
    eng::Log::Error("No dungeon has the value " + std::to_string(static_cast<int>(type)) + "; the choice stays " +
                    std::string(EnumName(_gameData->D_Dungeons.D_CurrentDungeonType)));
    return;
  }
  _gameData->D_Dungeons.D_CurrentDungeonType = type;
  const std::string line = "Dungeon chosen: " + std::string(EnumName(type));
  if (links().debugLog) {
    links().debugLog(line);
  } else {
    eng::Log::Info(line);
  }
}

int Persistent::SetCurrentBossAsDefeated() {
  TheDungeonData& dungeon = CurrentDungeonData();
  _lastBossDefeatDifficulty = dungeon.D_Difficulty;
  dungeon.D_BossKilled = true;
  if (dungeon.D_Difficulty < kMaxDifficulty) {
    dungeon.D_Difficulty += 1;
  } else {
    dungeon.D_StoryCompleted = true;
  }
  return _lastBossDefeatDifficulty;
}

void Persistent::SetPortalDepthForCurrentDungeon() {
  eng::Log::Info("PERSISTENT - Portal created at: " + std::to_string(_currentDepth) + " of " +
                 std::string(EnumName(_gameData->D_Dungeons.D_CurrentDungeonType)));
  CurrentDungeonData().D_PortalDepth = _currentDepth;
  // Opening a portal spends every stone carried, not one.
  _gameData->D_Player.D_PlayerStones = 0;
  SavePlayerData();
}

int Persistent::GetPortalDepthForCurrentDungeon() { return CurrentDungeonData().D_PortalDepth; }

int Persistent::GetBuildingLevel(TownBuildingType type) const {
  const TownData& town = _gameData->D_Town;
  switch (type) {
    case TownBuildingType::Alchemist: return town.D_AlchemistLevel;
    case TownBuildingType::Blacksmith: return town.D_BlacksmithLevel;
    case TownBuildingType::Hunter: return town.D_HunterLevel;
    case TownBuildingType::Wizard: return town.D_WizardLevel;
  }
  return 1;
}

void Persistent::IncreaseBuildingLevel(TownBuildingType type) {
  TownData& town = _gameData->D_Town;
  int* level = nullptr;
  switch (type) {
    case TownBuildingType::Alchemist: level = &town.D_AlchemistLevel; break;
    case TownBuildingType::Blacksmith: level = &town.D_BlacksmithLevel; break;
    case TownBuildingType::Hunter: level = &town.D_HunterLevel; break;
    case TownBuildingType::Wizard: level = &town.D_WizardLevel; break;
  }
  if (level == nullptr || *level >= kMaxBuildingLevel) return;
  *level += 1;
}

BountyData* Persistent::FindBounty(std::string_view key) {
  for (BountyData& bounty : _gameData->D_Bounties) {
    if (bounty.D_Key == key) return &bounty;
  }
  return nullptr;
}

void Persistent::IncreaseBountyCount(EnemyDataIdentifier key, int quantity) {
  const std::string name(EnumName(key));
  BountyData* bounty = FindBounty(name);
  if (bounty == nullptr) {
    BountyData added;
    added.D_Key = name;
    _gameData->D_Bounties.push_back(std::move(added));
    bounty = &_gameData->D_Bounties.back();
    eng::Log::Info("Added new bounty for " + name + ", total bounties now: " +
                   std::to_string(_gameData->D_Bounties.size()));
  }
  bounty->D_BountyCount = Clamp32(static_cast<std::int64_t>(bounty->D_BountyCount) + quantity);
  SavePlayerData();
}

void Persistent::IncreaseCollectedBountyCount(EnemyDataIdentifier key) {
  const std::string name(EnumName(key));
  BountyData* bounty = FindBounty(name);
  if (bounty == nullptr) return;
  eng::Log::Info("Added new bounty for " + name + ", total bounties now: " +
                 std::to_string(_gameData->D_Bounties.size()));
  bounty->D_CollectedCount = Clamp32(static_cast<std::int64_t>(bounty->D_CollectedCount) + 1);
  SavePlayerData();
}

std::string Persistent::SwordTextureName(int playerAtkValue) {
  // A negative attack (never reached in play) still names a picture that exists.
  const int index = std::clamp(playerAtkValue / 5, 0, kMaxSwordIndex);
  return "Sword_" + std::to_string(index);
}

std::shared_ptr<eng::Texture> Persistent::GetSwordTexture(int playerAtkValue) {
  const std::string name = SwordTextureName(playerAtkValue);
  eng::Log::Info("Sword texture index " + name.substr(6));
  return _imagesManager->GetTexture(name, "Swords");
}

// ---------------------------------------------------------------- scene changes

void Persistent::ResetTempData() {
  MagicBonusAttack = 0;
  MagicBonusDefense = 0;
  ResurrectionTriggered = false;
}

void Persistent::PickDepthEventFor(std::optional<std::string> nextDepthEventId) {
  if (_currentDepth == Dungeons::CurrentBossDepth()) {
    eng::Log::Info("Entering Boss Depth");
    if (const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon()) {
      nextDepthEventId = std::string(EnumName(dungeon->BossIdentifier()));
    }
  }
  if (nextDepthEventId) {
    _depthEventsManager->PickDepthEvent(std::string_view(*nextDepthEventId));
  } else {
    _depthEventsManager->PickDepthEvent(std::nullopt);
  }
}

void Persistent::EnterDungeon(Scenes dungeonToEnter, std::optional<std::string> nextDepthEventId) {
  TheDungeonData& dungeon = CurrentDungeonData();
  if (dungeon.D_PortalDepth > 1) {
    _currentDepth = dungeon.D_PortalDepth;
    eng::Log::Info("PERSISTENT - Resetting Portal Depth");
    dungeon.D_PortalDepth = 1;
    SavePlayerData();
  } else {
    _currentDepth = 1;
  }
  _currentPlayerLife = _gameData->D_Player.D_PlayerBaseLife;
  ResetTempData();
  PickDepthEventFor(std::move(nextDepthEventId));
  StartRoutine("LoadScene", LoadScene(dungeonToEnter));
}

void Persistent::DescendInDungeon(int specificFloor, std::optional<std::string> nextDepthEventId) {
  if (specificFloor <= 0) specificFloor = _currentDepth + 1;
  _currentDepth = specificFloor;
  ResetTempData();
  PickDepthEventFor(std::move(nextDepthEventId));
  eng::TextureStore::Instance().ReleaseUnused();
  StartRoutine("LoadScene", LoadScene(Scenes::Dungeon));
}

void Persistent::ExitDungeon() {
  ResetTempData();
  StartRoutine("LoadScene", LoadScene(Scenes::MainMenuDungeon));
}

eng::Routine Persistent::LoadScene(Scenes sceneToLoad) {
  // A routine has no caller to hand a failed save to: the scene still
  // changes and the next save tries again.
  try {
    SavePlayerData();
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("Could not save before the scene change: ") + error.what());
  }
  if (links().curtainExists && links().curtainExists()) {
    if (links().curtainFadeOut) links().curtainFadeOut(sceneToLoad, 1.0f);
    co_await eng::Wait(2.0f);
  }
  eng::SceneManager::Instance().Load(EnumName(sceneToLoad));
}

void Persistent::OnSceneLoaded(const std::string& sceneName) {
  eng::Log::Info("PERSISTENT - OnSceneLoaded: " + sceneName);
  const auto scene = EnumFromName<Scenes>(sceneName);
  if (scene == Scenes::Dungeon) {
    ResetTempData();
    if (_currentDepth == 1) _depthEventsManager->CancelEvent();
    if (links().buildFloor) links().buildFloor();
    _dungeonVisited = true;
  }
  if (scene == Scenes::MainMenuDungeon) {
    PlayerData& player = _gameData->D_Player;
    player.ScrollCount_Vampirism = 0;
    player.ScrollCount_Healing = 0;
    player.ScrollCount_Fire = 0;
    player.ScrollCount_Ice = 0;
    player.ScrollCount_Portal = 0;
    player.ScrollCount_Vision = 0;
    player.ScrollCount_Strenght = 0;
    player.ScrollCount_Gold = 0;
    if (_dungeonVisited && links().showMainMenu) links().showMainMenu(true);
  }
  if (links().curtainExists && links().curtainExists() && links().curtainFadeIn) links().curtainFadeIn(2.0f);
}
