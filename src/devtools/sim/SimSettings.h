#pragma once
// What one balance run plays: how many careers, how long each may last, the
// seed every draw follows, and the fixed skill of the simulated player.

#include <cstdint>
#include <string>

struct SimSettings {
  int careers = 20;
  // A career ends when the campaign is complete (every dungeon's boss beaten at
  // difficulty 5) or after this many descents.
  int descents = 400;
  std::uint32_t seed = 1;
  std::string csvFile;  // empty: no CSV
  // Careers played at once in child processes (1: all in this process, in turn).
  int jobs = 1;
  bool progress = false;  // draw a progress bar (the caller knows whether stderr is a terminal)

  // The player's fixed skill at the quests, 0..1: share of trivia answered right,
  // of card pairs turned from memory, of treasures tapped in time.
  double questSkill = 0.6;
  // Seconds of game time one decision of the player takes (a tap, a look at the board).
  float thinkSeconds = 0.5f;
  // The frame step used to let game time pass (no drawing happens).
  float tickSeconds = 0.5f;
};
