#pragma once
// Plays whole careers of the simulated player in the live game, without a
// window and without drawing: a fresh game per career (its own scratch data
// folder, preferences in memory, a seeded random source, a manual clock), then
// descent after descent with a town visit between them, until the campaign is
// complete (every dungeon's boss beaten at difficulty 5) or the descent budget
// is spent. The player's save, preferences and log are never touched.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "devtools/sim/DescentPlayer.h"
#include "devtools/sim/PlayInvariants.h"
#include "devtools/sim/SimSettings.h"
#include "devtools/sim/TownVisit.h"

namespace eng {
class AudioDevice;
}

class CareerSimulator {
 public:
  static constexpr int kDungeons = 5;
  static constexpr int kBuildings = 4;  // alchemist, blacksmith, hunter, wizard (TownBuildingType order)

  struct Descent {
    int number = 0;  // 1-based within the career
    DescentPlayer::Result play;
    TownVisit::Receipt town;
  };

  struct Career {
    std::vector<Descent> descents;
    // Descent number of the first boss kill per dungeon and difficulty (0: never).
    std::array<std::array<int, 6>, kDungeons> bossFirstFall{};
    // Descent number after whose town visit each building reached each level (0: never; level 1 is the start).
    std::array<std::array<int, 6>, kBuildings> levelReached{};
    // Descent after which nothing permanent was bought any more: every building at
    // level 5, sword, serum and shield at their limits (0: never).
    int maxedAt = 0;
    int lastUpgradeAt = 0;  // the last descent after which a permanent upgrade was bought
    int campaignEnd = 0;    // the descent that completed the campaign (0: not within the budget)
    int invariantFailures = 0;
  };

  // `registerGame` registers the game's scenes and dialog templates (the app's
  // set-up); it runs again for every career, since each starts from an empty world.
  CareerSimulator(SimSettings settings, std::function<void()> registerGame);
  ~CareerSimulator();
  CareerSimulator(const CareerSimulator&) = delete;
  CareerSimulator& operator=(const CareerSimulator&) = delete;

  // Plays career `index` (its seed follows from the run's seed and the index).
  Career PlayCareer(int index);
  // Plays one descent of the current career (for benchmarks): the next dungeon by
  // the career's rule, then the town. Starts a career first when none is running.
  Descent PlayOneDescent();

  const PlayInvariants& Invariants() const { return _invariants; }
  const SimSettings& Settings() const { return _settings; }
  // Frames of game time run so far (nothing is drawn in them).
  std::int64_t Ticks() const { return _ticks; }

 private:
  void BeginCareer(int index);
  void EndCareer();
  Dungeons::DungeonType ChooseDungeon();
  void Advance(float seconds);
  void Record(Career& career, const Descent& descent);
  bool CampaignComplete() const;

  SimSettings _settings;
  std::function<void()> _registerGame;
  std::unique_ptr<eng::AudioDevice> _savedAudio;
  PlayInvariants _invariants;
  std::mt19937 _rng;
  std::filesystem::path _scratch;
  std::filesystem::path _careerFolder;
  bool _running = false;
  int _careerIndex = 0;
  int _descentNumber = 0;
  double _clockCarry = 0.0;
  std::int64_t _ticks = 0;
  std::array<bool, kDungeons> _beatenAtFive{};
  std::map<int, int> _lastDepth;  // dungeon -> depth the last descent there ended at
};
