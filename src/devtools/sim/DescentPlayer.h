#pragma once
// One descent of the simulated player through the live game: from the entrance
// dialog's confirm to the title scene again. It only does what a player could do:
// presses the buttons that are visible and enabled, taps cells, answers the
// dialogs that open. The rules stay in the game's own classes; this class decides.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "devtools/sim/ExactTypeKinds.h"
#include "devtools/sim/SimSettings.h"
#include "dungeon/Dungeons.h"

class BasePopup;
class EnemyPopup;
class EnemyTile;
class PlayInvariants;
class ScrollsPopup;
class Tile;
namespace eng {
class Button;
}

class DescentPlayer {
 public:
  enum class End { Died, Left, BossKilled, Stuck };

  struct Result {
    Dungeons::DungeonType dungeon = Dungeons::DungeonType::TheHauntedHouse;
    int difficulty = 1;
    int startDepth = 1;
    int endDepth = 1;
    End end = End::Stuck;
    int coinsBefore = 0;
    int coinsAfter = 0;
    int fights = 0;
    int quests = 0;
    int secondChances = 0;
    int fled = 0;          // fights left through the close button
    float gameSeconds = 0.0f;
    std::string stall;     // why the descent stalled (End::Stuck)
  };

  // `advance` lets game time pass (ticks without drawing); `rng` is the player's
  // own source, kept apart from the game's shared one.
  DescentPlayer(const SimSettings& settings, std::mt19937& rng, PlayInvariants& invariants,
                std::function<void(float)> advance);

  // Enters `dungeon` (portal depth or 1) and plays until the title scene is back.
  // `experienced`: the player knows to walk out when the floor turns too risky.
  Result Play(Dungeons::DungeonType dungeon, bool experienced);

  static const char* EndName(End end);

 private:
  // One decision; false when nothing could be done.
  bool Step();
  bool HandlePopup(BasePopup* popup);
  bool Fight(EnemyPopup* fight);
  bool PlayQuest(BasePopup* popup);
  bool BoardMove();
  bool TryPortal();
  bool TryBoardHeal();
  bool CastOnBoard(int kind);
  bool CastInFight(EnemyPopup* fight, int kind);
  // The scrolls dialog when it is the topmost one.
  ScrollsPopup* OpenScrollsDialog();
  bool LeaveThroughEntrance();
  bool TakeStairs();
  bool Press(eng::Button* button);
  bool Chance(double p);
  int Reserve() const;
  int BaseLife() const;

  const SimSettings& _settings;
  std::mt19937& _rng;
  PlayInvariants& _invariants;
  std::function<void(float)> _advance;
  bool _experienced = false;

  // The descent as it goes.
  Result _result;
  bool _done = false;
  bool _wantExit = false;        // confirmed messages lead out of the dungeon
  bool _wantPortal = false;      // the next confirmation activates the stone
  bool _portalTried = false;     // one portal decision per floor
  int _floorDepth = 0;
  int _idleSteps = 0;
  const EnemyPopup* _fight = nullptr;    // the fight being counted
  const EnemyTile* _fightEnemy = nullptr;
  int _fightTurns = 0;
  std::vector<const Tile*> _avoided;     // enemies the player gave up on this floor
  std::vector<const Tile*> _tappedOnce;  // revealed cells already tapped (treasure at its limit, quests)
  std::vector<int> _cardsSeen;           // card slots whose face the player remembers
  ExactTypeKinds<Tile> _cellKinds;       // which loot (if any) a cell class holds
  ExactTypeKinds<BasePopup> _dialogKinds;  // how the player answers a dialog class
  ExactTypeKinds<BasePopup> _questKinds;   // which minigame a quest dialog class is
};
