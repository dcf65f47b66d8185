#pragma once
// A long session in the running game: the simulated player plays descent after
// descent (the floors, their fights and quests, deaths, the way back to the
// title, a look at the town and its shopping in between) while every frame is
// drawn and presented as in a player's session, only without waiting for the
// display. After each floor it logs what the process holds, so a session of
// an hour's worth of floors shows in minutes whether memory levels off.
//
//   LongSession session(settings, [&](float dt) { loop.Frame(dt); }, figures);
//   session.Run();   // returns when the descents are played or the game quits

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "devtools/sim/PlayInvariants.h"
#include "devtools/sim/SimSettings.h"

class LongSession {
 public:
  struct Settings {
    int descents = 20;
    std::uint32_t seed = 1;
    // Game seconds of one drawn frame (a player's frame is 1/60 s; coarser frames
    // play the same floors with fewer pictures).
    float frameSeconds = 0.1f;
  };

  // `frame` runs one frame of the game of the given seconds, drawn; `figures`
  // adds the renderer's own figures to each log line ("key=value ...").
  LongSession(Settings settings, std::function<void(float)> frame, std::function<std::string()> figures);

  // Plays the descents; false when the game quit before the last one ended.
  bool Run();

  int Floors() const { return _floors; }
  int Descents() const { return _descentsPlayed; }
  const PlayInvariants& Invariants() const { return _invariants; }

 private:
  struct Quit {};  // the game was asked to end mid-descent

  void Advance(float seconds);
  void WatchFloors();
  void CloseDialogs();
  void VisitTown();
  void Sample(const std::string& where);

  Settings _settings;
  std::function<void(float)> _frame;
  std::function<std::string()> _figures;
  SimSettings _player;
  PlayInvariants _invariants;
  std::mt19937 _rng;
  std::int64_t _frames = 0;
  std::uint64_t _sceneLoads = 0;
  int _floors = 0;
  int _descentsPlayed = 0;
  double _gameSeconds = 0.0;
};
