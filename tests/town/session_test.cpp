// A whole visit to the town with a save that has coins and kills: buy a potion,
// level up the alchemist, collect a bounty, choose a talent, close and head for
// the dungeon; the save file afterwards holds each change.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>
#include <unistd.h>

#include "app/GameSetup.h"
#include "app/GrimhollowApp.h"
#include "data/ModelManager.h"
#include "engine/core/Files.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Input.h"
#include "state/Encryptor.h"
#include "state/Persistent.h"
#include "state/SaveFile.h"
#include "support/HeadlessWorld.h"
#include "ui/popups/PopupsManager.h"

namespace {

// A returning player: coins enough for a level, ten rats killed, no shop tutorial left.
GameData ReturningPlayer() {
  GameData data;
  data.D_Player.D_PlayerCoins = 5000;
  data.D_Tutorial.D_ShopTutorialSeen = true;
  BountyData rats;
  rats.D_Key = "Rat";
  rats.D_BountyCount = 10;
  data.D_Bounties.push_back(rats);
  return data;
}

// Potion 30, alchemist level 3000, rats' first bounty 30, talent 1 (Deep Pockets).
void ExpectTheVisit(const GameData& saved) {
  EXPECT_EQ(saved.D_Player.D_PlayerPotions, 3);
  EXPECT_EQ(saved.D_Town.D_AlchemistLevel, 2);
  EXPECT_EQ(saved.D_Player.D_PlayerCoins, 5000 - 30 - 3000 + 30);
  ASSERT_EQ(saved.D_Bounties.size(), 1u);
  EXPECT_EQ(saved.D_Bounties[0].D_CollectedCount, 1);
  EXPECT_EQ(saved.D_Bounties[0].D_BountyCount, 10);
  EXPECT_EQ(saved.D_Town.D_TalentLevelOne, 1);
}

const char* kTownSteps[] = {
    "CancelButton",  // the one-time unlock message
    "AlchemistButton", "PotionButton",  "LevelUpButton",  "CloseTownBuildingsButton",
    "HunterButton",    "Bounty_Rat",    "CloseTownBuildingsButton",
    "WizardButton",    "TalentButton1", "CloseTownBuildingsButton",
};

}  // namespace

TEST(TownSession, VisitInTheHeadlessGameSavesEveryChange) {
  HeadlessWorld world;
  SaveFile::Write((world.DataFolder() / SaveFile::FileName).string(), ReturningPlayer());
  Persistent::ResetForTests();
  ModelManager::Reset();
  GameSetup::RegisterScenes();
  std::string error;
  ASSERT_TRUE(GameSetup::Start(GameSetup::FirstScene(), &error)) << error;
  world.Advance(0.5f);
  ASSERT_NE(PopupsManager::Instance(), nullptr);
  ASSERT_NE(PopupsManager::Instance()->OpenPopup(PopupsTypes::TownPopup), nullptr);
  world.Advance(0.5f);
  for (const char* step : kTownSteps) {
    ASSERT_NE(world.TapName(step), nullptr) << step;
    world.Advance(0.5f);
  }
  world.TapName("StartGameButton");
  world.Advance(0.5f);
  world.TapName("CloseButton");
  world.Advance(0.5f);
  EXPECT_TRUE(PopupsManager::Instance()->OpenPopups().empty() ||
              PopupsManager::HasTemplate(PopupsTypes::DungeonEntrancePopup));

  const auto saved = SaveFile::Read((world.DataFolder() / SaveFile::FileName).string(), &error);
  ASSERT_TRUE(saved) << error;
  ExpectTheVisit(*saved);
  Persistent::ResetForTests();
  ModelManager::Reset();
}

// The same visit as QA plays it: a save made with `save encode`, the map, the
// town, the entrance, then `save decode`. It needs the map and the entrance
// dialog, so it waits for them.
TEST(TownSession, ScriptedVisitFromTheMapIntoTheDungeon) {
  GameSetup::RegisterScenes();
  if (!PopupsManager::HasTemplate(PopupsTypes::DungeonEntrancePopup)) {
    GTEST_SKIP() << "the dungeon entrance dialog is not in this build: the map-to-dungeon session needs it";
  }
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("gh-town-session-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(dir / "data");
  auto run = [&](std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin(), "grimhollow");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    std::ostringstream o, e;
    const int code = GrimhollowApp::Run(static_cast<int>(argv.size()), argv.data(), o, e);
    if (out != nullptr) *out = o.str();
    EXPECT_EQ(code, 0) << e.str();
    return code;
  };

  eng::Files::WritePlain(dir / "save.xml", Encryptor::Serialize(ReturningPlayer()));
  std::string line;
  ASSERT_EQ(run({"save", "encode", (dir / "save.xml").string()}, &line), 0);
  while (!line.empty() && line.back() == '\n') line.pop_back();
  eng::Files::WritePlain(dir / "data" / SaveFile::FileName, line);

  std::string script = "wait 4.5\ntap MapButton\nwait 0.8\ntap ManorButton\nwait 1\n";
  for (const char* step : kTownSteps) script += std::string("tap ") + step + "\nwait 0.5\n";
  script += "tap StartGameButton\nwait 1\ntap ConfirmButton\nwait 4\nquit\n";
  eng::Files::WritePlain(dir / "town.txt", script);
  ASSERT_EQ(run({"--headless", "--seed", "7", "--script", (dir / "town.txt").string(), "--data-dir",
                 (dir / "data").string()}),
            0);

  std::string xml;
  ASSERT_EQ(run({"save", "decode", (dir / "data" / SaveFile::FileName).string()}, &xml), 0);
  std::string why;
  const auto saved = Encryptor::Deserialize<GameData>(xml, &why);
  ASSERT_TRUE(saved) << why;
  ExpectTheVisit(*saved);
  EXPECT_NE(eng::Files::ReadAll(dir / "data" / "grimhollow.log").value_or("").find("Loading scene Dungeon"),
            std::string::npos);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
