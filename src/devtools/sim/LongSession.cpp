#include "devtools/sim/LongSession.h"

#include <utility>
#include <vector>

#include "devtools/MemorySample.h"
#include "devtools/sim/DescentPlayer.h"
#include "devtools/sim/TownVisit.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/PopupsManager.h"
#include "state/Persistent.h"

namespace {

constexpr int kDungeons = 5;
// The title's curtain and entrance animations, before the first decision.
constexpr float kTitleSettleSeconds = 4.0f;
// A look at the town's shops between two descents.
constexpr float kTownSeconds = 3.0f;

bool InDungeon() { return eng::SceneManager::Instance().CurrentName() == "Dungeon"; }

}  // namespace

LongSession::LongSession(Settings settings, std::function<void(float)> frame, std::function<std::string()> figures)
    : _settings(settings), _frame(std::move(frame)), _figures(std::move(figures)) {
  _rng.seed(_settings.seed * 2654435761u + 17u);
  if (_settings.frameSeconds <= 0.0f) _settings.frameSeconds = 1.0f / 60.0f;
}

void LongSession::Advance(float seconds) {
  float left = seconds;
  while (left > 1e-6f) {
    if (eng::App::QuitRequested()) throw Quit{};
    const float dt = std::min(_settings.frameSeconds, left);
    _frame(dt);
    ++_frames;
    _gameSeconds += dt;
    left -= dt;
    WatchFloors();
  }
}

// Each floor is a fresh load of the dungeon scene. The sample is taken in the
// frame after the load, once the last scene's pictures have been let go: the
// same moment of every floor, so floors compare.
void LongSession::WatchFloors() {
  const std::uint64_t loads = eng::SceneManager::Instance().LoadCount();
  if (loads == _sceneLoads) return;
  _sceneLoads = loads;
  if (!InDungeon()) return;
  ++_floors;
  Persistent* game = Persistent::Instance();
  Sample("floor " + std::to_string(_floors) + " depth " + std::to_string(game != nullptr ? game->CurrentDepth() : 0));
}

void LongSession::Sample(const std::string& where) {
  const MemorySample memory = MemorySample::Now();
  eng::Log::Info("Long session - " + where + ": descent=" + std::to_string(_descentsPlayed + 1) +
                 " floors=" + std::to_string(_floors) + " frames=" + std::to_string(_frames) +
                 " game_s=" + std::to_string(static_cast<long long>(_gameSeconds)) + " " + memory.Fields() +
                 (_figures ? " " + _figures() : std::string()));
}

// Whatever the title shows on its own (the story's first page, a tutorial, a
// boss's tale) is read and closed, as a player would.
void LongSession::CloseDialogs() {
  for (int i = 0; i < 20; ++i) {
    PopupsManager* popups = PopupsManager::Instance();
    if (popups == nullptr || popups->OpenPopups().empty()) return;
    Advance(0.5f);
    if (!popups->OpenPopups().empty()) popups->OpenPopups().back()->CloseAndDestroy();
    Advance(0.5f);
  }
}

void LongSession::VisitTown() {
  TownVisit().Visit();
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr || !PopupsManager::HasTemplate(PopupsTypes::TownPopup)) return;
  popups->OpenPopup(PopupsTypes::TownPopup);
  Advance(kTownSeconds);
  CloseDialogs();
}

bool LongSession::Run() {
  try {
    Advance(kTitleSettleSeconds);
    CloseDialogs();
    Sample("title");
    Persistent* game = Persistent::Instance();
    if (game == nullptr) {
      eng::Log::Error("Long session - the game state service is missing");
      return false;
    }
    for (int n = 0; n < _settings.descents; ++n) {
      // The newest open dungeon, now and then an older one: every dungeon's
      // pictures and sounds come and go over the session.
      std::vector<Dungeons::DungeonType> open;
      for (int d = 0; d < kDungeons; ++d) {
        const auto type = static_cast<Dungeons::DungeonType>(d);
        if (game->IsDungeonUnlocked(type)) open.push_back(type);
      }
      if (open.empty()) open.push_back(Dungeons::DungeonType::TheHauntedHouse);
      Dungeons::DungeonType dungeon = open.back();
      if (open.size() > 1 && n % 3 == 2) {
        dungeon = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 2)(_rng)];
      }
      _invariants.SetContext("long session descent " + std::to_string(n + 1) + " " + std::string(EnumName(dungeon)));
      DescentPlayer player(_player, _rng, _invariants, [this](float s) { Advance(s); });
      const DescentPlayer::Result result = player.Play(dungeon, n >= 3);
      // Back on the title: its curtain rises before anything can be pressed.
      Advance(kTitleSettleSeconds);
      ++_descentsPlayed;
      eng::Log::Info("Long session - descent " + std::to_string(_descentsPlayed) + " in " +
                     std::string(EnumName(dungeon)) + " ended " + DescentPlayer::EndName(result.end) + " at depth " +
                     std::to_string(result.endDepth) + (result.stall.empty() ? "" : " (" + result.stall + ")"));
      CloseDialogs();
      VisitTown();
      Sample("title after descent " + std::to_string(_descentsPlayed));
    }
  } catch (const Quit&) {
    eng::Log::Info("Long session - the game quit after " + std::to_string(_descentsPlayed) + " descents");
    return false;
  }
  eng::Log::Info("Long session - done: " + std::to_string(_descentsPlayed) + " descents, " + std::to_string(_floors) +
                 " floors, " + std::to_string(_frames) + " frames, " + std::to_string(_invariants.Failures()) +
                 " broken rules");
  return true;
}
