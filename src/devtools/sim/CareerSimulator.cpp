#include "devtools/sim/CareerSimulator.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

#include "data/TownBuildingType.h"
#include "data/TownItemsRoot.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "state/Inventory.h"
#include "state/MemorySaveStore.h"
#include "state/Persistent.h"

namespace {

// Any fixed moment serves: the wall clock only re-seeds some draws.
constexpr std::int64_t kCareerEpochMs = 1'767'225'600'000;

std::filesystem::path FreshScratch() {
  static std::atomic<int> counter{0};
  // The saves stay in memory; whatever else lands in the data folder goes to a
  // memory-backed folder where there is one.
  std::error_code shm;
  const auto base = std::filesystem::is_directory("/dev/shm", shm) ? std::filesystem::path("/dev/shm")
                                                                    : std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("grimhollow-sim-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::error_code ec;
    if (std::filesystem::create_directories(candidate, ec)) return candidate;
  }
}

int LevelOf(const Persistent& game, int building) {
  return game.GetBuildingLevel(static_cast<TownBuildingType>(building));
}

}  // namespace

CareerSimulator::CareerSimulator(SimSettings settings, std::function<void()> registerGame)
    : _settings(std::move(settings)), _registerGame(std::move(registerGame)), _scratch(FreshScratch()) {
  // Nobody hears a simulated career: without a device the sounds are neither
  // played nor decoded.
  _savedAudio = eng::AudioDevice::Uninstall();
}

CareerSimulator::~CareerSimulator() {
  if (_running) EndCareer();
  if (_savedAudio) eng::AudioDevice::Install(std::move(_savedAudio));
  eng::Clock::UseSystem();
  std::error_code ec;
  std::filesystem::remove_all(_scratch, ec);
}

void CareerSimulator::Advance(float seconds) {
  const float step = _settings.tickSeconds;
  float left = seconds;
  while (left > 1e-6f) {
    const float dt = std::min(step, left);
    _clockCarry += static_cast<double>(dt) * 1000.0;
    const auto ms = static_cast<std::int64_t>(std::floor(_clockCarry));
    _clockCarry -= static_cast<double>(ms);
    eng::Clock::Advance(ms);
    eng::World::Tick(dt);
    ++_ticks;
    left -= dt;
  }
}

void CareerSimulator::BeginCareer(int index) {
  if (_running) EndCareer();
  _running = true;
  _careerIndex = index;
  _descentNumber = 0;
  _beatenAtFive = {};
  _lastDepth.clear();
  _rng.seed(_settings.seed * 2654435761u + static_cast<std::uint32_t>(index) * 40503u + 17u);

  eng::World::Reset();
  // Nothing of a career is ever drawn: effects keep their timelines, not their pictures.
  eng::World::SetNeverDrawn(true);
  eng::Input::Reset();
  Persistent::ResetForTests();
  Persistent::links() = {};
  // The career's save lives in memory: the rules save as often as in play, and
  // a copy of the tree is all that costs.
  Persistent::UseStore(std::make_shared<MemorySaveStore>());
  _careerFolder = _scratch / ("career-" + std::to_string(index));
  std::filesystem::create_directories(_careerFolder);
  if (!eng::App::SetDataFolder(_careerFolder)) throw std::runtime_error("cannot use the scratch folder " + _careerFolder.string());
  eng::Prefs::Instance().Close();
  eng::Random::Shared().Seed(_settings.seed + static_cast<std::uint32_t>(index) * 7919u);
  eng::Clock::SetManual(kCareerEpochMs);
  _clockCarry = 0.0;

  _registerGame();
  auto& scenes = eng::SceneManager::Instance();
  // As the game starts: the service first, then the title scene. No curtain: it
  // only times the scene changes, and nothing is drawn here.
  scenes.PersistentRoot().AddChild<Persistent>();
  scenes.LoadImmediately(std::string(EnumName(Persistent::Scenes::MainMenuDungeon)));
  Advance(0.5f);
}

void CareerSimulator::EndCareer() {
  eng::World::Reset();
  eng::Input::Reset();
  Persistent::ResetForTests();
  Persistent::links() = {};
  eng::Prefs::Instance().Close();
  std::error_code ec;
  std::filesystem::remove_all(_careerFolder, ec);
  _running = false;
}

bool CareerSimulator::CampaignComplete() const {
  for (bool beaten : _beatenAtFive) {
    if (!beaten) return false;
  }
  return true;
}

// The newest dungeon whose boss still stands; one dungeon back for coins when
// the new one threw the player out early; once every boss has fallen, the
// dungeon at the lowest difficulty not yet beaten at 5 (the deeper one first).
Dungeons::DungeonType CareerSimulator::ChooseDungeon() {
  Persistent& game = *Persistent::Instance();
  int fresh = -1;
  for (int d = 0; d < kDungeons; ++d) {
    const auto type = static_cast<Dungeons::DungeonType>(d);
    if (!game.IsDungeonUnlocked(type)) break;
    if (!game.GetDungeonData(type)->D_BossKilled) {
      fresh = d;
      break;
    }
  }
  if (fresh >= 0) {
    auto last = _lastDepth.find(fresh);
    if (fresh > 0 && last != _lastDepth.end() && last->second < 4) {
      _lastDepth.erase(last);
      return static_cast<Dungeons::DungeonType>(fresh - 1);
    }
    return static_cast<Dungeons::DungeonType>(fresh);
  }
  int best = -1;
  for (int d = kDungeons - 1; d >= 0; --d) {
    const auto type = static_cast<Dungeons::DungeonType>(d);
    if (_beatenAtFive[static_cast<std::size_t>(d)] || !game.IsDungeonUnlocked(type)) continue;
    if (best < 0 || game.GetDungeonDifficulty(type) < game.GetDungeonDifficulty(static_cast<Dungeons::DungeonType>(best))) best = d;
  }
  return static_cast<Dungeons::DungeonType>(best < 0 ? kDungeons - 1 : best);
}

CareerSimulator::Descent CareerSimulator::PlayOneDescent() {
  if (!_running) BeginCareer(_careerIndex);
  Persistent& game = *Persistent::Instance();
  Descent descent;
  descent.number = ++_descentNumber;
  const Dungeons::DungeonType dungeon = ChooseDungeon();
  _invariants.SetContext("career " + std::to_string(_careerIndex) + " descent " + std::to_string(descent.number) + " " +
                         std::string(EnumName(dungeon)));
  DescentPlayer player(_settings, _rng, _invariants, [this](float s) { Advance(s); });
  // A new player pushes on; after a few descents the player knows to walk out in time.
  descent.play = player.Play(dungeon, descent.number > 3);
  _lastDepth[static_cast<int>(dungeon)] = descent.play.endDepth;
  if (descent.play.end == DescentPlayer::End::BossKilled && descent.play.difficulty >= 5) {
    _beatenAtFive[static_cast<std::size_t>(dungeon)] = true;
  }
  _invariants.CheckSave(game);
  descent.town = TownVisit().Visit();
  _invariants.CheckSave(game);
  return descent;
}

void CareerSimulator::Record(Career& career, const Descent& descent) {
  Persistent& game = *Persistent::Instance();
  const auto& play = descent.play;
  if (play.end == DescentPlayer::End::BossKilled) {
    int& first = career.bossFirstFall[static_cast<std::size_t>(play.dungeon)][static_cast<std::size_t>(play.difficulty)];
    if (first == 0) first = descent.number;
  }
  for (int b = 0; b < kBuildings; ++b) {
    const int level = LevelOf(game, b);
    for (int l = 2; l <= level; ++l) {
      int& at = career.levelReached[static_cast<std::size_t>(b)][static_cast<std::size_t>(l)];
      if (at == 0) at = descent.number;
    }
  }
  if (descent.town.upgrades > 0) {
    career.lastUpgradeAt = descent.number;
  }
  if (career.maxedAt == 0) {
    const PlayerData& player = game.Data().D_Player;
    const Inventory* inventory = Inventory::Instance();
    bool maxed = inventory != nullptr;
    for (int b = 0; b < kBuildings && maxed; ++b) maxed = LevelOf(game, b) >= 5;
    if (maxed) {
      maxed = player.D_PlayerAttack >= inventory->GetMaxCarry(TownItemsRoot::Sword) &&
              player.D_PlayerBaseLife >= inventory->GetMaxCarry(TownItemsRoot::Sierum) &&
              player.D_PlayerDefense >= inventory->GetMaxCarry(TownItemsRoot::Shield);
    }
    if (maxed) career.maxedAt = descent.number;
  }
}

CareerSimulator::Career CareerSimulator::PlayCareer(int index) {
  BeginCareer(index);
  Career career;
  const int failuresBefore = _invariants.Failures();
  for (int n = 0; n < _settings.descents; ++n) {
    Descent descent = PlayOneDescent();
    Record(career, descent);
    career.descents.push_back(std::move(descent));
    if (CampaignComplete()) {
      career.campaignEnd = career.descents.back().number;
      break;
    }
  }
  career.invariantFailures = _invariants.Failures() - failuresBefore;
  EndCareer();
  return career;
}
