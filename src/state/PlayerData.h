#pragma once

// The player's stats, stock and scrolls, as saved.
class PlayerData {
 public:
  int D_PlayerBaseLife = 50;
  int D_PlayerPotions = 2;
  int D_PlayerTonics = 1;
  int D_PlayerCoins = 0;
  int D_PlayerAttack = 3;
  int D_PlayerDefense = 2;
  int D_PlayerStones = 1;
  // Scrolls live only for a descent: all eight go back to 0 whenever the
  // title/map scene loads.
  int ScrollCount_Vampirism = 0;
  int ScrollCount_Healing = 0;
  int ScrollCount_Fire = 0;
  int ScrollCount_Ice = 0;
  int ScrollCount_Portal = 0;
  int ScrollCount_Vision = 0;
  int ScrollCount_Strenght = 0;
  int ScrollCount_Gold = 0;

  bool operator==(const PlayerData&) const = default;
};
