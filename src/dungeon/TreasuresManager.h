#pragma once
// The random treasure picks of treasure tiles and of the trivia prize. Each pick
// re-seeds the shared random source first (wall-clock millisecond plus a draw).

class TreasureDataRecord;

class TreasuresManager {
 public:
  static const TreasureDataRecord* PickRandomTreasureData();
  static const TreasureDataRecord* PickRandomTreasureDataForMinigame();
  // Shared by the enemy, treasure and scroll picks.
  static void ReseedRandom();
};
