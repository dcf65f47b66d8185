#pragma once
// The one long-lived game-state service: owns the save data and the state of
// the current descent, applies the rules that change them, and performs every
// change of scene. Created with the first scene and kept across all others.
// It sits below the dungeon: the dungeon reads it, it includes nothing of the
// dungeon (the depth-event picker it owns lives here with it).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "audio/AudioEngine.h"
#include "data/TownBuildingType.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "state/DepthEventsManager.h"
#include "state/DungeonTypes.h"
#include "state/GameData.h"
#include "state/GameScenes.h"
#include "ui/ImagesManager.h"

class SaveStore;

class Persistent : public eng::Node, private DepthEventsManager::Descent {
 public:
  using Scenes = GameScenes::Scenes;

  using DataSavedOrLoaded = std::function<void()>;
  using DataVerified = std::function<void()>;

  // Calls into services of other parts of the game that may not exist in a
  // given scene (or build). Each is wired by its service, or by the app, and
  // skipped while empty. `playSound`, when set, takes the sounds instead of
  // the scene's AudioEngine (tests and tools listen there).
  struct Links {
    std::function<bool()> curtainExists;
    std::function<void(Scenes scene, float speed)> curtainFadeOut;
    std::function<void(float speed)> curtainFadeIn;
    std::function<void()> buildFloor;
    std::function<void(bool showMap)> showMainMenu;
    std::function<void(std::string_view clip)> playSound;
    std::function<void(std::string_view line)> debugLog;
  };
  static Links& links();

  static Persistent* Instance();

  Persistent();
  ~Persistent() override;

  // ---- save data ----
  GameData& Data() { return *_gameData; }
  const GameData& Data() const { return *_gameData; }
  const std::string& DataFilePath() const { return _dataFilePath; }
  // Writes the whole tree, then verifies it. A failed write throws
  // eng::FileError, leaves the previous file whole and raises no event.
  void SavePlayerData();
  // Replaces the live tree with the file's; an unreadable file is logged and
  // changes nothing.
  void LoadPlayerData();
  void ResetPlayerData();
  // The tree as it was last saved, read back from where it is kept (the file,
  // or the installed store); nullopt and the reason when it cannot be read.
  std::optional<GameData> ReadSavedData(std::string* error = nullptr) const;
  // Keeps the save in `store` instead of the file, from the next service on
  // (nullptr: the file again). The rules save as always; only the place changes.
  static void UseStore(std::shared_ptr<SaveStore> store);
  static SaveStore* Store();

  // A message about the save file that the title screen shows the player
  // once (an unreadable save moved aside, a save that could not be opened, a
  // data folder that cannot be written); empty when there is none.
  const std::string& PendingStartupNotice() const { return _startupNotice; }
  // The pending notice, cleared so that it is shown only once.
  std::string TakeStartupNotice();
  // False while a save file that could not be opened must not be replaced:
  // the game then plays on without writing it.
  bool SavingEnabled() const { return _savingBlockedBy.empty(); }
  // At most this many moved-aside unreadable saves are kept.
  static constexpr int KeptUnreadableCopies = 5;

  // Verification attempts left; 3 after every successful check.
  int attampts = 3;

  // Raised after every successful check of the data (save and load).
  static inline eng::Event<> OnDataVerified;

  // ---- descent state ----
  int CurrentDepth() const { return _currentDepth; }
  int CurrentPlayerLife() const { return _currentPlayerLife; }
  int MagicBonusAttack = 0;
  int MagicBonusDefense = 0;
  bool ResurrectionTriggered = false;
  void ResetTempData();

  ::DepthEventsManager& DepthEventsManager() { return *_depthEventsManager; }
  const ::DepthEventsManager& DepthEventsManager() const { return *_depthEventsManager; }
  // The texture cache, kept for the whole run.
  ::ImagesManager& ImagesManager() { return *_imagesManager; }

  // ---- derived values ----
  Scenes CurrentScene() const;
  TheDungeonData& CurrentDungeonData();
  int PotionPower() const;
  int PlayerBonusedDefense() const;
  int PlayerBonusedAttack() const;

  // ---- rules ----
  void ChangeCoinsAmount(int amount, bool saveData);
  bool AddLife(int amount);
  bool RemoveLife(int amount);
  void ChangeDefenseAmount(int amount, bool saveData);
  TheDungeonData* GetDungeonData(DungeonTypes::DungeonType dungeonType);
  int GetDungeonDifficulty(DungeonTypes::DungeonType dungeonType);
  bool IsDungeonUnlocked(DungeonTypes::DungeonType dungeonType) const;
  void SelectDungeonType(DungeonTypes::DungeonType type);
  // Returns the difficulty at which the boss fell (before the raise), which the
  // boss-kill dialog also reads from LastBossDefeatDifficulty().
  int SetCurrentBossAsDefeated();
  int LastBossDefeatDifficulty() const { return _lastBossDefeatDifficulty; }
  void SetPortalDepthForCurrentDungeon();
  int GetPortalDepthForCurrentDungeon();
  int GetBuildingLevel(TownBuildingType type) const;
  void IncreaseBuildingLevel(TownBuildingType type);
  void IncreaseBountyCount(EnemyDataIdentifier key, int quantity);
  void IncreaseCollectedBountyCount(EnemyDataIdentifier key);
  std::shared_ptr<eng::Texture> GetSwordTexture(int playerAtkValue);
  // "Sword_{index}", the index being attack / 5 capped at 14.
  static std::string SwordTextureName(int playerAtkValue);

  // ---- moving between scenes ----
  void EnterDungeon(Scenes dungeonToEnter, std::optional<std::string> nextDepthEventId = std::nullopt);
  void DescendInDungeon(int specificFloor, std::optional<std::string> nextDepthEventId = std::nullopt);
  void ExitDungeon();

  // Leaves the singleton slot, the static events and the store as if no
  // service existed (tests build a fresh service per case).
  static void ResetForTests();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline eng::Event<> OnDataSavedOrLoaded;

  void VerifyData();
  void RepairData();
  void MoveUnreadableSaveAside(const std::string& why);
  void NoteSaveFailure(const std::string& why);
  void OnSceneLoaded(const std::string& sceneName);
  eng::Routine LoadScene(Scenes sceneToLoad);
  void PickDepthEventFor(std::optional<std::string> nextDepthEventId);
  // The picker's view of the descent.
  const DungeonDataRecord* CurrentDungeon() const override;
  bool TalentActive(int index) const override;
  void PlaySound(AudioEngine::Clips clip) const;
  BountyData* FindBounty(std::string_view key);

  std::string _dataFilePath;
  std::shared_ptr<SaveStore> _store;  // taken at start-up; empty: the file
  std::unique_ptr<GameData> _gameData;
  std::unique_ptr<::DepthEventsManager> _depthEventsManager;
  std::unique_ptr<::ImagesManager> _imagesManager;
  int _currentDepth = 1;
  int _currentPlayerLife = 0;
  bool _dungeonVisited = false;
  int _lastBossDefeatDifficulty = 0;
  eng::Event<>::Handle _verifySubscription{};
  eng::Event<const std::string&>::Handle _sceneSubscription{};
  eng::Event<const std::string&, const std::string&>::Handle _writeFailedSubscription{};
  bool _startingUp = false;  // saves before the first frame are written at once
  bool _subscribed = false;
  bool _repairOnCheck = false;  // the running check follows a load
  std::string _startupNotice;
  bool _saveFailureNoted = false;
  std::string _savingBlockedBy;  // why the file on disk must stay as it is
};
