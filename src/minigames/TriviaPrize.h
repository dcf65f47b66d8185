#pragma once
// The trivia's prize without its screen: the kind and quantity drawn, the coin
// value shown in its line, and giving it (coins, or items within the carrying
// limits).

#include <string>

class TreasureDataRecord;

class TriviaPrize {
 public:
  TriviaPrize() = default;
  // A prize of `kind` (none: nothing to win) valued at this dungeon and depth.
  TriviaPrize(const TreasureDataRecord* kind, int quantity, int dungeonMultiplier, int depth);

  // The prize of a new game: the kind drawn the way the floor's treasure picks
  // draw (re-seeding the shared source first), then a quantity from the kind's
  // minimum to its maximum - 1; valued at the current dungeon and depth.
  static TriviaPrize Draw();
  // The same kind and quantity valued at the current dungeon and depth.
  static TriviaPrize AtCurrentDepth(const TreasureDataRecord* kind, int quantity);

  // (multiplier + depth) x 10 + quantity x value.
  static int CoinValue(int dungeonMultiplier, int depth, int quantity, int valueInCoins);
  // "{0} X {1} = {2} Coins" for a prize that converts into coins, else "{0} X {1}".
  static std::string PrizeLine(const TreasureDataRecord& kind, int quantity, int dungeonMultiplier, int depth);

  const TreasureDataRecord* Kind() const { return _kind; }
  int Quantity() const { return _quantity; }
  // The coins paid (0 for an item prize), before the coin talent.
  int Coins() const { return _coins; }
  const std::string& Line() const { return _line; }

  // Pays the coins (the coin talent adding its share) or adds the items.
  void Give() const;

 private:
  const TreasureDataRecord* _kind = nullptr;
  int _quantity = 0;
  int _coins = 0;
  std::string _line;
};
