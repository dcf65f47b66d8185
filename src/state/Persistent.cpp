// The game-state service's rules in one place (start-up, scene changes, the
// descent's state and the operations on the save), as they call each other; the
// save file's writing, reading and checking are in PersistentSaving.cpp, the
// load's repairs in SaveRepair.
#include "state/Persistent.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <vector>
#include <utility>

#include "data/DepthEventDataRecord.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/TextureStore.h"
#include "state/SaveFile.h"
#include "state/SaveStore.h"
#include "state/StaticUtility.h"
#include "state/TalentsManager.h"

namespace {

// Built at first use, so UseStore may be called before any service exists. Awake copies the
// pointer, and a running service keeps its store even when another is installed.
std::shared_ptr<SaveStore>& InstalledStore() {
  static std::shared_ptr<SaveStore> store;
  return store;
}

// Callers add in 64 bits and cut here, so a sum past the int range stops at its limit: 2147483647
// coins plus 5 stay 2147483647.
int Clamp32(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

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
      _depthEventsManager(std::make_unique<::DepthEventsManager>(static_cast<const ::DepthEventsManager::Descent*>(this))),
      _imagesManager(std::make_unique<::ImagesManager>()) {
  // The three sources set here can outlive this object, so each asks Instance() when called
  // instead of capturing this. With no service they give a default: the first dungeon or null.
  AudioEngine::SetCurrentDungeonSource([] {
    const Persistent* persistent = Instance();
    return persistent != nullptr ? persistent->Data().D_Dungeons.D_CurrentDungeonType
                                 : DungeonTypes::DungeonType::TheHauntedHouse;
  });
  ::DepthEventsManager::SetCurrentSource([]() -> const ::DepthEventsManager* {
    const Persistent* persistent = Instance();
    return persistent != nullptr ? &persistent->DepthEventsManager() : nullptr;
  });
  TalentsManager::SetTownDataSource([]() -> const TownData* {
    const Persistent* persistent = Instance();
    return persistent != nullptr ? &persistent->Data().D_Town : nullptr;
  });
}

Persistent::~Persistent() {
  // OnDestroy does the same work; the flag lets whichever runs first do it once. A second copy
  // that left Awake early never subscribed, so it has no handles to give back.
  if (_subscribed) {
    OnDataSavedOrLoaded.Unsubscribe(_verifySubscription);
    eng::SceneManager::Instance().SceneLoaded.Unsubscribe(_sceneSubscription);
    eng::Files::BackgroundWriteFailed().Unsubscribe(_writeFailedSubscription);
    _subscribed = false;
  }
  eng::SingletonSlot<Persistent>::Clear(this);
}

void Persistent::ResetForTests() {
  eng::SingletonSlot<Persistent>::Reset();
  OnDataVerified.Clear();
  InstalledStore().reset();
}

void Persistent::UseStore(std::shared_ptr<SaveStore> store) { InstalledStore() = std::move(store); }

SaveStore* Persistent::Store() { return InstalledStore().get(); }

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
  _writeFailedSubscription = eng::Files::BackgroundWriteFailed().Subscribe(
      [this](const std::string& path, const std::string& why) {
        // The event carries a path because other files may fail too; only a failure of the save
        // itself is noted.
        if (path == _dataFilePath) NoteSaveFailure(why);
      });
  _subscribed = true;
  eng::SingletonSlot<Persistent>::Set(this);
  if (Parent() != &eng::SceneManager::Instance().PersistentRoot()) KeepAcrossScenes();

  _dataFilePath = eng::App::DataFolder() + "/" + SaveFile::FileName;
  _store = InstalledStore();
  eng::Log::Info(_store ? std::string("dataFilePath: none, the save is kept in memory") : "dataFilePath: " + _dataFilePath);

  // These replace the constructor's objects, so the service starts from fresh state. The events
  // manager reads the descent through this object and must not outlive it.
  _gameData = std::make_unique<GameData>();
  _depthEventsManager = std::make_unique<::DepthEventsManager>(static_cast<const ::DepthEventsManager::Descent*>(this));
  _imagesManager = std::make_unique<::ImagesManager>();

  // A run killed between a temporary's creation and its rename leaves one
  // behind each time; ours are all younger than this process.
  const int stale = eng::Files::RemoveStaleTemporaries(
      eng::App::DataFolder(), {"." + std::string(SaveFile::FileName) + ".", std::string(".prefs.txt.")},
      eng::Files::ProcessStartTime());
  if (stale > 0) eng::Log::Info("Removed " + std::to_string(stale) + " stray temporary file(s) from the data folder");

  // The game goes on in memory even when the data folder cannot be written.
  _startingUp = true;
  try {
    // With a store only HasData decides; without one, a missing file means a new player. An
    // existing file goes to LoadPlayerData even if it is unreadable, so it is not mistaken for a
    // first start.
    if (_store ? !_store->HasData() : _dataFilePath.empty() || !eng::Files::Exists(_dataFilePath)) {
      ResetPlayerData();
    } else {
      LoadPlayerData();
    }
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("Could not write the save file: ") + error.what());
  }
  // Reached after a caught failure too, so later saves do not stay in start-up mode.
  _startingUp = false;
}

void Persistent::OnDestroy() {
  if (_subscribed) {
    OnDataSavedOrLoaded.Unsubscribe(_verifySubscription);
    eng::SceneManager::Instance().SceneLoaded.Unsubscribe(_sceneSubscription);
    eng::Files::BackgroundWriteFailed().Unsubscribe(_writeFailedSubscription);
    _subscribed = false;
  }
  eng::SingletonSlot<Persistent>::Clear(this);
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

// Points into the live tree, so do not keep the result across a load, which replaces the tree; ask
// again instead. A value outside the five gives null.
TheDungeonData* Persistent::GetDungeonData(DungeonTypes::DungeonType type) {
  DungeonsData& d = _gameData->D_Dungeons;
  switch (type) {
    case DungeonTypes::DungeonType::TheHauntedHouse: return &d.D_HauntedHouse;
    case DungeonTypes::DungeonType::TheCaves: return &d.D_Caves;
    case DungeonTypes::DungeonType::TheVolcano: return &d.D_Volcano;
    case DungeonTypes::DungeonType::ThePrisons: return &d.D_Prisons;
    case DungeonTypes::DungeonType::TheAbyss: return &d.D_Abyss;
  }
  return nullptr;
}

TheDungeonData& Persistent::CurrentDungeonData() {
  TheDungeonData* current = GetDungeonData(_gameData->D_Dungeons.D_CurrentDungeonType);
  // The reader accepts only the five names, so this holds for loaded data;
  // a value set out of range in memory falls back to the first dungeon.
  return current ? *current : _gameData->D_Dungeons.D_HauntedHouse;
}

// A fifth of base life, not of the life left: base life 100 gives 20 however hurt the player is.
int Persistent::PotionPower() const {
  const float power = static_cast<float>(_gameData->D_Player.D_PlayerBaseLife) * 0.2f;
  return StaticUtility::SaturatingInt(power);
}

int Persistent::PlayerBonusedDefense() const {
  return StaticUtility::SaturatingAdd(MagicBonusDefense, _gameData->D_Player.D_PlayerDefense);
}

// The magic bonus is added before the multiplier, and the product is rounded up: attack 5 plus
// bonus 2 under FireDragon is 7 times 0.8, or 5.6, so 6. A single active event is read, so the two
// multipliers never combine.
int Persistent::PlayerBonusedAttack() const {
  float multiplier = 1.0f;
  if (const DepthEventDataRecord* active = _depthEventsManager->CurrentActiveEvent()) {
    if (active->Identifier() == DepthEventDataIdentifier::WellRested) multiplier = 2.0f;
    if (active->Identifier() == DepthEventDataIdentifier::FireDragon) multiplier = 0.8f;
  }
  const float attack =
      multiplier * static_cast<float>(StaticUtility::SaturatingAdd(MagicBonusAttack, _gameData->D_Player.D_PlayerAttack));
  return StaticUtility::SaturatingInt(std::ceil(attack));
}

// ---------------------------------------------------------------- rules

bool Persistent::TalentActive(int index) const { return TalentsManager::IsTalentActiveIn(_gameData->D_Town, index); }

const DungeonDataRecord* Persistent::CurrentDungeon() const {
  return RecordsHelper::GetDungeon(EnumName(_gameData->D_Dungeons.D_CurrentDungeonType));
}

void Persistent::PlaySound(AudioEngine::Clips clip) const {
  if (links().playSound) {
    links().playSound(EnumName(clip));
    return;
  }
  if (AudioEngine* audio = AudioEngine::Instance()) audio->PlaySound(clip);
}

// Positive amounts are gains, negative ones payments. Talent 10 adds a tenth to gains only: 50
// gives 55, while -50 takes exactly 50. A payment larger than the purse leaves 0 and is not
// refused, so whether the player can afford it is for the caller to check.
void Persistent::ChangeCoinsAmount(int amount, bool saveData) {
  std::int64_t change = amount;
  if (amount > 0 && TalentActive(10)) change += StaticUtility::RoundedPercentageOf(10.0f, static_cast<float>(amount));
  PlaySound(AudioEngine::Clips::CoinPickup);
  const std::int64_t coins = static_cast<std::int64_t>(_gameData->D_Player.D_PlayerCoins) + change;
  _gameData->D_Player.D_PlayerCoins = Clamp32(std::max<std::int64_t>(coins, 0));
  if (saveData) SavePlayerData();
}

// The result tells whether the player was hurt before the heal; false means nothing changed. With
// base life 100, life 95 and talent 5 active, a heal of 20 becomes 22, and the resulting 117 is
// cut to 100.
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

// True while the player is still alive: 10 life minus 10 stores 0 and gives false. A larger wound
// gives false as well, and the stored life stops at 0.
bool Persistent::RemoveLife(int amount) {
  // A negative wound would heal past the healing rules (and their talent).
  if (amount < 0) {
    eng::Log::Error("RemoveLife refused a negative amount: " + std::to_string(amount));
    return _currentPlayerLife > 0;
  }
  const std::int64_t left = static_cast<std::int64_t>(_currentPlayerLife) - amount;
  _currentPlayerLife = Clamp32(std::max<std::int64_t>(left, 0));
  return left > 0;
}

void Persistent::ChangeDefenseAmount(int amount, bool saveData) {
  const std::int64_t defence = static_cast<std::int64_t>(_gameData->D_Player.D_PlayerDefense) + amount;
  _gameData->D_Player.D_PlayerDefense = Clamp32(std::max<std::int64_t>(defence, 0));
  if (saveData) SavePlayerData();
}

int Persistent::GetDungeonDifficulty(DungeonTypes::DungeonType type) {
  TheDungeonData* dungeon = GetDungeonData(type);
  return dungeon ? dungeon->D_Difficulty : -1;
}

// Each dungeon after the first opens once the boss of the one before it has fallen, at whatever
// difficulty. An unknown value counts as locked.
bool Persistent::IsDungeonUnlocked(DungeonTypes::DungeonType type) const {
  const DungeonsData& d = _gameData->D_Dungeons;
  switch (type) {
    case DungeonTypes::DungeonType::TheHauntedHouse: return true;
    case DungeonTypes::DungeonType::TheCaves: return d.D_HauntedHouse.D_BossKilled;
    case DungeonTypes::DungeonType::TheVolcano: return d.D_Caves.D_BossKilled;
    case DungeonTypes::DungeonType::ThePrisons: return d.D_Volcano.D_BossKilled;
    case DungeonTypes::DungeonType::TheAbyss: return d.D_Prisons.D_BossKilled;
  }
  return false;
}

void Persistent::SelectDungeonType(DungeonTypes::DungeonType type) {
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

// Call it while the beaten dungeon is still the chosen one. Beaten at 3, it returns 3 and stores
// 4; at 5 it returns 5, keeps 5 and completes the story. Nothing is saved here; LoadScene's save
// writes it at the next scene change.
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

// The depth is stored for the chosen dungeon only, and EnterDungeon later starts there. One save
// covers both changes, so the portal and its cost are written together.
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

// At level 5 the call does nothing and reports nothing. A raise changes only the tree in memory,
// so it needs a later save; Inventory's limits follow it at once.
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

// The pointer goes into the vector: adding a bounty may move the elements, so look it up again
// afterwards.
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
    // Taken after the push, not before: growth may move the vector, and back() is then the new
    // entry.
    bounty = &_gameData->D_Bounties.back();
    eng::Log::Info("Added new bounty for " + name + ", total bounties now: " +
                   std::to_string(_gameData->D_Bounties.size()));
  }
  bounty->D_BountyCount = Clamp32(static_cast<std::int64_t>(bounty->D_BountyCount) + quantity);
  SavePlayerData();
}

// Unlike IncreaseBountyCount, this creates no entry: for an enemy without a bounty it returns
// without saving.
void Persistent::IncreaseCollectedBountyCount(EnemyDataIdentifier key) {
  const std::string name(EnumName(key));
  BountyData* bounty = FindBounty(name);
  if (bounty == nullptr) return;
  eng::Log::Info("Added new bounty for " + name + ", total bounties now: " +
                 std::to_string(_gameData->D_Bounties.size()));
  bounty->D_CollectedCount = Clamp32(static_cast<std::int64_t>(bounty->D_CollectedCount) + 1);
  SavePlayerData();
}

// Whole fives of attack choose the picture: 37 gives Sword_7, and 70 or more gives Sword_14.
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
  // The bonuses and the resurrection flag last one floor; depth and life are left alone, as they
  // belong to the whole descent.
  MagicBonusAttack = 0;
  MagicBonusDefense = 0;
  ResurrectionTriggered = false;
}

// Reads _currentDepth, so callers set the depth first. On the boss's depth the boss's name
// replaces any event asked for. The match is exact: with a boss from depth 10, entering 10 picks
// it, but a jump from 9 to 11 passes it by.
void Persistent::PickDepthEventFor(std::optional<std::string> nextDepthEventId) {
  const DungeonDataRecord* dungeon = CurrentDungeon();
  const EnemyDataRecord* boss = dungeon != nullptr ? dungeon->Boss() : nullptr;
  // The boss's depth is where its record starts to appear (0, never reached, without one).
  const int bossDepth = boss != nullptr ? boss->PopulateFromDepth() : 0;
  if (_currentDepth == bossDepth) {
    eng::Log::Info("Entering Boss Depth");
    if (dungeon != nullptr) nextDepthEventId = std::string(EnumName(dungeon->BossIdentifier()));
  }
  if (nextDepthEventId) {
    // The view points into this function's own string and is valid only during the call.
    _depthEventsManager->PickDepthEvent(std::string_view(*nextDepthEventId));
  } else {
    _depthEventsManager->PickDepthEvent(std::nullopt);
  }
}

// A stored portal depth above 1 is an open portal and is used up here: 7 starts the descent at
// floor 7 and saves 1, so the next entry begins at floor 1. Life is refilled to base life, whereas
// DescendInDungeon keeps what is left.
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

// 0 or less means the next floor: at 4, a 0 leads to 5, while 9 leads straight to 9.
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

// A routine, so the wait for the curtain does not hold up the game. The save comes first, then the
// curtain closes, then the scene changes; without a curtain there is no wait. OnSceneLoaded takes
// over from there and opens the curtain again.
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
    // The music goes down with the curtain, whichever way the scene is left
    // (entrance, stairs, exit, death); the next scene's InitMusic restores it.
    if (AudioEngine* audio = AudioEngine::Instance()) audio->MusicFadeOut();
    co_await eng::Wait(2.0f);
  }
  eng::SceneManager::Instance().Load(EnumName(sceneToLoad));
}

void Persistent::OnSceneLoaded(const std::string& sceneName) {
  eng::Log::Info("PERSISTENT - OnSceneLoaded: " + sceneName);
  // An unknown name gives an empty optional, which equals neither scene: both branches are
  // skipped, but the curtain still opens.
  const auto scene = EnumFromName<Scenes>(sceneName);
  if (scene == Scenes::Dungeon) {
    ResetTempData();
    // Floor 1 has no event: the one EnterDungeon picked is dropped, and before buildFloor, so the
    // floor is built without it. Entering by a portal at a deeper floor keeps the event.
    if (_currentDepth == 1) _depthEventsManager->CancelEvent();
    if (links().buildFloor) links().buildFloor();
    _dungeonVisited = true;
  }
  if (scene == Scenes::MainMenuDungeon) {
    // Scrolls last for one descent: the counts are emptied in memory on the way back and reach the
    // file with the next save.
    PlayerData& player = _gameData->D_Player;
    player.ScrollCount_Vampirism = 0;
    player.ScrollCount_Healing = 0;
    player.ScrollCount_Fire = 0;
    player.ScrollCount_Ice = 0;
    player.ScrollCount_Portal = 0;
    player.ScrollCount_Vision = 0;
    player.ScrollCount_Strenght = 0;
    player.ScrollCount_Gold = 0;
    // The flag is set by the first dungeon floor, so the menu is not called up at game start, only
    // on a return from a descent; true asks for the map.
    if (_dungeonVisited && links().showMainMenu) links().showMainMenu(true);
  }
  if (links().curtainExists && links().curtainExists() && links().curtainFadeIn) links().curtainFadeIn(2.0f);
}
