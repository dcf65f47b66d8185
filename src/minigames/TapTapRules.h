#pragma once
// The scoring of tap the treasures without its screen: what a cell's draw shows
// and what a tap on each type does to the total. The dialog times the game,
// sounds the taps and pays the total at the end.

class TapTapRules {
 public:
  enum class ETapTileType : int { None = 0, Skull = 1, Coin = 2, Nugget = 3, Gem = 4 };
  // What a tap did, for the screen to sound.
  enum class TapOutcome { Nothing, Treasure, Skull };

  static constexpr int kDefaultCoinValue = 15;
  static constexpr int kDefaultNuggetValue = 30;
  static constexpr int kDefaultGemValue = 50;

  TapTapRules(int coinValue = kDefaultCoinValue, int nuggetValue = kDefaultNuggetValue,
              int gemValue = kDefaultGemValue)
      : _coinValue(coinValue), _nuggetValue(nuggetValue), _gemValue(gemValue) {}

  // A draw from 0 to 99: 30 % nothing, 30 % skull, 15 % coin, 15 % nugget, 10 % gem.
  static ETapTileType TypeForDraw(int draw);

  // A tap on a cell showing `type`: a treasure adds its value, a skull wipes out the total.
  TapOutcome AddCoins(ETapTileType type);

  int CollectedCoins() const { return _collectedCoins; }
  int CoinValue() const { return _coinValue; }
  int NuggetValue() const { return _nuggetValue; }
  int GemValue() const { return _gemValue; }

 private:
  int _coinValue;
  int _nuggetValue;
  int _gemValue;
  int _collectedCoins = 0;
};
