#pragma once
// The hidden developer panel of the dungeon scene. Its entries change the save
// data (unlock dungeons, raise difficulties, add coins, items and bounties),
// jump to a chosen depth with a chosen depth event, open the quests directly
// and kill the player; it also writes the time-stamped developer log lines and
// owns the switch that makes the floor generator write each cell's name on it.
//
// Players never see it: a floor carries it only when the game runs with
// --debug (Enable), and then F12, the backquote key or a long press on the
// depth label shows and hides it; Escape (back) closes it.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dungeon/Dungeons.h"
#include "dungeon/TileNamesSwitch.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/ui/Input.h"
#include "ui/popups/PopupsTypes.h"

namespace eng {
class Dropdown;
class Label;
class Toggle;
}  // namespace eng
class DebugPanel;

class GrimhollowDebugger : public eng::Node, public TileNamesSwitch {
 public:
  static constexpr int kDepthEntries = 50;
  static constexpr int kCoinsAdded = 10000;
  static constexpr int kBountiesAdded = 10;

  GrimhollowDebugger();
  ~GrimhollowDebugger() override;

  static GrimhollowDebugger* Instance();

  // From now on every floor is built with the panel (the --debug option).
  static void Enable();
  // No floor built from now on carries it.
  static void Disable();
  static bool Enabled();
  // The game-state service's developer lines go through Log.
  static void InstallLinks();

  // "<local date and time> - <text>" into the developer log; LogRed puts the
  // text in red mark-up.
  static void Log(std::string_view text);
  static void LogRed(std::string_view text);
  // The wall clock's local date and time, as the log lines start.
  static std::string TimeStamp();

  // ---- entries ----
  void ToggleDebugPanel();
  void UnlockCaves();
  void UnlockVolcano();
  void UnlockPrisons();
  void UnlockAbyss();
  void UnlockDifficulties();
  void UnlockEverything();
  void AddCoins();
  void ResetCoins();
  void AddPotion();
  void AddPortalStones();
  void GetScrolls();
  void GoDown();
  void AddAttack();
  void AddDefense();
  void OpenCardsMatchPopup();
  void OpenTriviaPopup();
  void OpenTapTapPopup();
  void KillPlayer();
  void AddBounties();

  bool IsPanelShown() const;
  DebugPanel* Panel() const { return _debugPanel; }
  eng::Dropdown* DepthDropdown() const;
  eng::Dropdown* DepthEventDropdown() const;
  eng::Toggle* DepthEventToggle() const;
  eng::Label* DiffLabel() const;

  // ---- cell names ----
  bool ShowTileNames() const override { return _showTileNames; }
  void TileNameShown(eng::Label* label) override;
  // Also shows or hides the names of the floor already built.
  void SetShowTileNames(bool show);
  const std::vector<eng::Label*>& ListOfTileNames() const { return _listOfTileNames; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Unlock(std::initializer_list<Dungeons::DungeonType> dungeons, const char* opened);
  void OpenQuest(PopupsTypes type, const char* what);
  void Status(const std::string& text);
  void Unsubscribe();

  DebugPanel* _debugPanel = nullptr;
  bool _showTileNames = false;
  std::vector<eng::Label*> _listOfTileNames;
  eng::Event<const std::string&>::Handle _keyHandle{};
  eng::Event<eng::Input::LongPress&>::Handle _longPressHandle{};
  bool _subscribed = false;
};
