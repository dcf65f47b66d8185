// The monkey: the real game, headless, played by random and named taps and
// keys over whatever screens exist (title, map, town, each dungeon, fights,
// minigames, dialogs). It knows no screen: it taps what is visible and takes
// taps, so screens added later are covered as they come. It fails on a
// crash or sanitizer report (the process dies), on a stuck game (no tap
// taken for a long stretch) and on a broken invariant.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonEntry.h"
#include "dungeon/Tile.h"
#include "engine/core/App.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Clickable.h"
#include "engine/ui/Input.h"
#include "state/GameData.h"
#include "state/Persistent.h"
#include "state/SaveFile.h"
#include "support/HeadlessWorld.h"
#include "ui/popups/PopupsManager.h"

namespace {

// Names the monkey asks for now and then, so it reaches deep screens sooner
// than chance would: board cells are named by index, the rest are the
// element names of the command-line contract.
std::vector<std::string> NamedTargets() {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back((i < 10 ? "0" : "") + std::to_string(i));
  for (const char* name : {"PlayButton", "AttackButton", "DefenseButton", "PotionsButton", "TonicsButton",
                           "PassTurnButton", "ScrollsButton", "ConfirmButton", "CancelButton", "CloseButton",
                           "X_Button", "StartButton", "PortalStoneButton", "PotionButton", "MainMenuButton"}) {
    names.emplace_back(name);
  }
  return names;
}

void CollectTappable(eng::Node& node, std::vector<eng::Node*>& out) {
  if (!node.IsActiveInHierarchy() || node.IsDestroyed()) return;
  if (dynamic_cast<eng::Clickable*>(&node) != nullptr && node.Interactable() && node.WorldOpacity() > 0.0f) {
    out.push_back(&node);
  }
  for (const auto& child : node.Children()) CollectTappable(*child, out);
}

struct Monkey {
  explicit Monkey(uint32_t seed) : random(seed) {}

  // Every rule the game promises whatever the player does.
  std::string BrokenInvariant() const {
    Persistent* persistent = Persistent::Instance();
    if (persistent == nullptr) return "the game-state service is gone";
    const PlayerData& player = persistent->Data().D_Player;
    std::ostringstream why;
    if (persistent->CurrentPlayerLife() < 0) why << "life " << persistent->CurrentPlayerLife() << " below 0; ";
    if (persistent->CurrentPlayerLife() > player.D_PlayerBaseLife) why << "life above the maximum; ";
    if (player.D_PlayerCoins < 0) why << "coins " << player.D_PlayerCoins << " below 0; ";
    if (player.D_PlayerDefense < 0) why << "defence below 0; ";
    for (int count : {player.D_PlayerPotions, player.D_PlayerTonics, player.D_PlayerStones, player.ScrollCount_Fire,
                      player.ScrollCount_Healing, player.ScrollCount_Ice, player.ScrollCount_Portal}) {
      if (count < 0) why << "a carried count below 0; ";
    }
    if (PopupsManager* popups = PopupsManager::Instance()) {
      int deaths = 0, fights = 0;
      for (BasePopup* popup : popups->OpenPopups()) {
        deaths += popup->Type() == PopupsTypes::DeathPopup ? 1 : 0;
        fights += popup->Type() == PopupsTypes::EnemyPopup ? 1 : 0;
      }
      if (deaths > 1) why << deaths << " death dialogs open; ";
      if (fights > 1) why << fights << " fights open; ";
    }
    if (DungeonEngine* engine = DungeonEngine::Instance(); engine != nullptr && !engine->IsDestroyed()) {
      const auto& tiles = engine->ListOfTiles();
      if (!tiles.empty() && tiles.size() != 40) why << tiles.size() << " cells on the board; ";
      for (const Tile* tile : tiles) {
        if (tile == nullptr) continue;
        if (tile->TileType() == TileTypes::Wall && tile->IsRevealed()) why << "a wall was revealed; ";
      }
    }
    return why.str();
  }

  // One action; true when some node took a tap or a key was sent.
  bool Act(HeadlessWorld& world) {
    const int roll = std::uniform_int_distribution<int>(0, 99)(random);
    if (roll < 60) {
      std::vector<eng::Node*> tappable;
      CollectTappable(world.PersistentRoot(), tappable);
      CollectTappable(world.Root(), tappable);
      if (!tappable.empty()) {
        eng::Node* target = tappable[std::uniform_int_distribution<std::size_t>(0, tappable.size() - 1)(random)];
        ++taps;
        return world.Tap(target->CanvasCenter()) != nullptr;
      }
    }
    if (roll < 80) {
      static const std::vector<std::string> names = NamedTargets();
      const std::string& name = names[std::uniform_int_distribution<std::size_t>(0, names.size() - 1)(random)];
      if (eng::Node* node = world.Find(name)) {
        ++taps;
        return world.Tap(node->CanvasCenter()) != nullptr;
      }
    }
    if (roll < 95) {
      ++taps;
      const float x = std::uniform_real_distribution<float>(0.0f, 1080.0f)(random);
      const float y = std::uniform_real_distribution<float>(0.0f, 1920.0f)(random);
      return world.Tap(eng::Vec2{x, y}) != nullptr;
    }
    static const char* const keys[] = {"Escape", "Back", "Return", "Space", "Left", "F1"};
    ++keysSent;
    eng::Input::Key(keys[std::uniform_int_distribution<int>(0, 5)(random)]);
    return true;
  }

  std::mt19937 random;
  int taps = 0;
  int keysSent = 0;
};

// A save deep into the game, so every dungeon and the richer town screens open.
void WriteSeasonedSave(const HeadlessWorld& world) {
  GameData data;
  data.D_Player.D_PlayerCoins = 5000;
  data.D_Player.D_PlayerPotions = 3;
  data.D_Player.D_PlayerStones = 2;
  for (TheDungeonData* dungeon : {&data.D_Dungeons.D_HauntedHouse, &data.D_Dungeons.D_Caves, &data.D_Dungeons.D_Volcano,
                                  &data.D_Dungeons.D_Prisons}) {
    dungeon->D_BossKilled = true;
    dungeon->D_Difficulty = 3;
  }
  data.D_Town.D_WizardLevel = 3;
  data.D_Town.D_TalentLevelOne = 1;
  SaveFile::Write((world.DataFolder() / SaveFile::FileName).string(), data);
}

TEST(Monkey, PlaysEveryScreenWithoutCrashStallOrBrokenRule) {
  struct Run {
    uint32_t seed;
    const char* start;  // "" for the title screen, else a --dungeon argument
    bool seasoned;
    int actions;
  };
  const Run runs[] = {
      {101, "", false, 700},
      {202, "", true, 700},
      {303, "TheHauntedHouse:1", false, 450},
      {404, "TheCaves:4", true, 450},
      {505, "TheVolcano:6", true, 450},
      {606, "ThePrisons:9", true, 450},
      {707, "TheAbyss:12", true, 450},
  };
  int totalTaps = 0, totalKeys = 0;
  for (const Run& run : runs) {
    SCOPED_TRACE("seed " + std::to_string(run.seed) + " from " + (*run.start ? run.start : "the title"));
    HeadlessWorld::Options options;
    options.seed = run.seed;
    HeadlessWorld world(options);
    eng::Log::SetStderr(false);
    Persistent::ResetForTests();
    Persistent::links() = {};
    if (run.seasoned) WriteSeasonedSave(world);
    GameSetup::RegisterScenes();
    std::string error;
    ASSERT_TRUE(GameSetup::Start(GameSetup::FirstScene(), &error)) << error;
    world.Advance(4.0f);
    if (*run.start) {
      ASSERT_EQ(DungeonEntry::StartFromCommandLine(run.start), "");
      world.Advance(4.0f);
    }

    Monkey monkey(run.seed);
    double sinceTaken = 0.0;
    std::vector<std::string> scenes;
    for (int step = 0; step < run.actions; ++step) {
      const bool taken = monkey.Act(world);
      const float wait = std::uniform_real_distribution<float>(0.02f, 0.8f)(monkey.random);
      world.Advance(wait);
      sinceTaken = taken ? 0.0 : sinceTaken + wait;
      // A curtain or an animation may hold taps for seconds, never for a minute.
      ASSERT_LT(sinceTaken, 60.0) << "no tap was taken for a minute of play at step " << step << " in "
                                  << eng::SceneManager::Instance().CurrentName();
      const std::string broken = monkey.BrokenInvariant();
      ASSERT_EQ(broken, "") << "at step " << step << " in " << eng::SceneManager::Instance().CurrentName();
      const std::string& scene = eng::SceneManager::Instance().CurrentName();
      if (std::find(scenes.begin(), scenes.end(), scene) == scenes.end()) scenes.push_back(scene);
      // A quit from the settings or a back key is one more state to leave again.
      if (eng::App::QuitRequested()) eng::App::ClearQuit();
    }
    totalTaps += monkey.taps;
    totalKeys += monkey.keysSent;
    std::string visited;
    for (const auto& s : scenes) visited += " " + s;
    std::vector<std::string> dialogs;
    for (const auto& entry : world.Log().Entries()) {
      if (entry.text.rfind("OnPopupClose ", 0) != 0) continue;
      const std::string name = entry.text.substr(13);
      if (std::find(dialogs.begin(), dialogs.end(), name) == dialogs.end()) dialogs.push_back(name);
    }
    visited += ", dialogs:";
    for (const auto& d : dialogs) visited += " " + d;
    RecordProperty("scenes_" + std::to_string(run.seed), visited);
    std::printf("monkey seed %u: %d taps, %d keys, scenes:%s\n", run.seed, monkey.taps, monkey.keysSent,
                visited.c_str());
    Persistent::ResetForTests();
  }
  std::printf("monkey total: %d taps, %d keys\n", totalTaps, totalKeys);
  EXPECT_GT(totalTaps, 2000);
}

}  // namespace
