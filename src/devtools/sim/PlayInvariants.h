#pragma once
// What must hold at every moment of play, checked while the simulated player
// plays: the board's lock rule and the save data's limits. A broken rule is
// recorded with where it happened (first few kept in full, all counted).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Math.h"

class DungeonEngine;
class Persistent;
class Tile;

class PlayInvariants {
 public:
  // A revealed wall; a hidden cell next to a revealed living enemy that is not
  // locked; a hidden cell next to an opened cell, with no living enemy around,
  // that is still locked.
  void CheckBoard(const DungeonEngine& engine);
  // Life within 0 .. base life during a descent.
  void CheckDescent(const Persistent& game);
  // Coins, stock and stats within the shop's limits, levels and difficulties in
  // range, bounties never collected past their kills' worth, and the saved
  // tree (the file, or the store the save goes to) holding what the game holds.
  void CheckSave(const Persistent& game);

  void Fail(const std::string& what);

  int Failures() const { return _failures; }
  const std::vector<std::string>& FirstFailures() const { return _first; }
  void SetContext(std::string context) { _context = std::move(context); }

  static constexpr std::size_t kKept = 20;

 private:
  // The board's neighbours as the engine names them, kept while the board's
  // version stays the same (a check runs at every decision).
  std::vector<const Tile*> _boardTiles;
  std::uint64_t _boardVersion = 0;
  // One bit per place in _boardTiles.
  std::vector<std::uint64_t> _neighbours;
  // Tile::StateChanges() at the last check, and what that check found broken.
  std::uint64_t _boardStates = 0;
  std::vector<std::string> _boardBroken;

  int _failures = 0;
  std::vector<std::string> _first;
  std::string _context;
};
