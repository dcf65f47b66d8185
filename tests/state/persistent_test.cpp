/*
 * Exercises the Persistent service from start-up to scene changes. A test prepares a save file or
 * edits the live tree from Data(), calls a rule, and then checks the tree, the file read back
 * through SaveFile, and what the fixture recorded: log lines, sounds, texture paths, curtain calls
 * and built floors. A save file must be in place before Start(), because that call loads it. Scene
 * changes take effect only once the world is ticked, and saved files are written off the frame
 * thread.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "data/DepthEventDataRecord.h"
#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/MainThread.h"
#include "engine/scene/World.h"
#include "state/Encryptor.h"
#include "state/SaveFile.h"
#include "state/SaveRepair.h"
#include "state/DungeonTypes.h"
#include "state/StaticUtility.h"
#include "state/TalentsManager.h"
#include "StateFixture.h"

namespace {

using DungeonType = DungeonTypes::DungeonType;
using Scenes = Persistent::Scenes;

// Adds nothing, and above all does not call Start(), so that each test can first write the file
// that start-up is to find.
class PersistentTest : public StateFixture {};

// ---------------------------------------------------------------- start-up and the save file

TEST_F(PersistentTest, FirstStartCreatesAndSavesANewGame) {
  // No save file exists yet, so start-up creates default data and writes it out at once.
  Persistent& p = Start();
  EXPECT_EQ(Persistent::Instance(), &p);
  EXPECT_EQ(eng::App::TargetFrameRate(), 60);
  EXPECT_EQ(p.DataFilePath(), savePath_);
  EXPECT_TRUE(log_.Contains("Init Persistent"));
  EXPECT_TRUE(log_.Contains("dataFilePath: " + savePath_));
  EXPECT_TRUE(log_.Contains("<color=#fe5900>------ SAVING Player data ------</color>"));
  EXPECT_TRUE(log_.Contains("<color=#5758b4>playerPotions: 2</color>"));
  auto stored = SaveFile::Read(savePath_);
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, GameData{});
  EXPECT_EQ(p.attampts, 3);
  // Sitting under the persistent root keeps the service out of the scene that a load replaces.
  EXPECT_EQ(p.Parent(), &eng::SceneManager::Instance().PersistentRoot());
}

TEST_F(PersistentTest, StartLoadsTheSavedGame) {
  GameData played;
  played.D_Player.D_PlayerCoins = 77;
  played.D_Bounties = {{"Rat", 3, 1}};
  // Has to come before Start(), which would otherwise create and save a new game.
  SaveFile::Write(savePath_, played);
  Persistent& p = Start();
  EXPECT_EQ(p.Data(), played);
  EXPECT_TRUE(log_.Contains("<color=#5CAA52>------ LOADING Player data ------</color>"));
  EXPECT_EQ(p.attampts, 3);
}

TEST_F(PersistentTest, SecondServiceLeavesTheFirstInCharge) {
  Persistent& first = Start();
  first.Data().D_Player.D_PlayerCoins = 5;
  // The duplicate destroys itself while it is being added, so the pointer is good only for asking
  // whether it is destroyed.
  Persistent* second = eng::SceneManager::Instance().Root().AddChild<Persistent>();
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_EQ(Persistent::Instance(), &first);
  // A frame passes so that the departure of the duplicate is covered too: it must not clear the
  // instance that belongs to the first service.
  eng::World::Tick(1.0f / 60);
  EXPECT_EQ(Persistent::Instance(), &first);
  EXPECT_EQ(first.Data().D_Player.D_PlayerCoins, 5);
}

TEST_F(PersistentTest, UnreadableFilesAreSetAsideAndLeaveANewGame) {
  GameData played;
  played.D_Player.D_PlayerCoins = 900;
  // The key phrase is global. It is changed for one encoding only and put back before the sound
  // file is made, since the later reads in this test depend on it.
  Encryptor::hash = "AnotherKey";
  const std::string foreign = SaveFile::Encode(played);
  Encryptor::hash = GH_SAVE_KEY_PHRASE;
  const std::string good = SaveFile::Encode(played);

  const std::vector<std::pair<const char*, std::string>> files = {
      {"another key phrase", foreign},
      {"truncated", good.substr(0, good.size() / 2)},
      {"not Base64", "this is not a save file"},
      {"empty", ""},
  };
  for (const auto& [name, contents] : files) {
    SCOPED_TRACE(name);
    // Every case needs a new world and a new service, or Start() would meet the instance of the
    // case before.
    eng::World::Reset();
    Persistent::ResetForTests();
    log_.Clear();
    eng::Files::WritePlain(savePath_, contents);
    int verified = 0;
    Persistent::OnDataVerified.Subscribe([&] { ++verified; });
    Persistent& p = Start();
    EXPECT_EQ(p.Data(), GameData{});
    EXPECT_TRUE(log_.Contains("Could not load GameData", eng::LogLevel::Error));
    // A file that cannot be read ends in a new game without a verification, so listeners are not
    // told that data is ready.
    EXPECT_EQ(verified, 0);
    EXPECT_FALSE(eng::Files::Exists(savePath_)) << "moved aside, never overwritten";
    // The path is free again after the move, so the next ordinary save creates a proper file
    // there.
    p.SavePlayerData();
    EXPECT_EQ(*SaveFile::Read(savePath_), GameData{});
    EXPECT_EQ(verified, 1);
  }
}

TEST_F(PersistentTest, LoadWithoutAFileWarnsAndChangesNothing) {
  Persistent& p = Start();
  p.Data().D_Player.D_PlayerCoins = 12;
  // A missing file is only a warning, unlike the error for an unreadable one, and the tree in
  // memory stays: the 12 coins survive.
  eng::Files::Delete(savePath_);
  p.LoadPlayerData();
  EXPECT_TRUE(log_.Contains("Could not load GameData", eng::LogLevel::Warning));
  EXPECT_EQ(p.Data().D_Player.D_PlayerCoins, 12);
}

TEST_F(PersistentTest, ResetReplacesTheTreeAndTheFile) {
  Persistent& p = Start();
  p.Data().D_Player.D_PlayerCoins = 300;
  p.SavePlayerData();
  // The reset writes the defaults itself; no separate save is needed to replace the 300 coins on
  // disk.
  p.ResetPlayerData();
  EXPECT_EQ(p.Data(), GameData{});
  EXPECT_EQ(*SaveFile::Read(savePath_), GameData{});
}

TEST_F(PersistentTest, EverySaveVerifiesOnceAndRestoresTheAttempts) {
  Persistent& p = Start();
  int verified = 0;
  Persistent::OnDataVerified.Subscribe([&] { ++verified; });
  // One attempt is enough for a save that verifies, and success fills the counter up to 3 again.
  p.attampts = 1;
  p.SavePlayerData();
  EXPECT_EQ(verified, 1);
  EXPECT_EQ(p.attampts, 3);
  p.LoadPlayerData();
  EXPECT_EQ(verified, 2);
  EXPECT_EQ(p.attampts, 3);

  // With no attempts left the verification gives up: it logs an error, raises no event and does
  // not refill the counter.
  p.attampts = 0;
  p.SavePlayerData();
  EXPECT_TRUE(log_.Contains("Data verification attempts are exausted", eng::LogLevel::Error));
  EXPECT_EQ(verified, 2);
  EXPECT_EQ(p.attampts, 0);
}

// Difficulties and building levels are clamped to 1 to 5, counts to at least 0. A talent belongs
// to tier talent / 3 + 1, so 3 is the first of tier 2. Values that are no talent at all become -1
// before misplaced talents are moved; that is why the 20 in slot two makes room for the 3 coming
// from slot one.
TEST_F(PersistentTest, LoadRepairsValuesTheRulesCannotWorkWith) {
  GameData broken;
  broken.D_Dungeons.D_Caves.D_Difficulty = 9;
  broken.D_Dungeons.D_Abyss.D_Difficulty = 0;
  broken.D_Town.D_HunterLevel = 7;
  broken.D_Town.D_WizardLevel = -2;
  broken.D_Town.D_TalentLevelOne = 3;     // a tier-2 talent in tier 1
  broken.D_Town.D_TalentLevelTwo = 20;    // past the last talent
  broken.D_Town.D_TalentLevelThree = -5;  // below "none"
  broken.D_Town.D_TalentLevelFour = 10;   // sound
  broken.D_Player.D_PlayerPotions = -3;
  broken.D_Player.ScrollCount_Fire = -1;
  broken.D_Player.D_PlayerCoins = 40;
  SaveFile::Write(savePath_, broken);

  Persistent& p = Start();
  const GameData& d = p.Data();
  EXPECT_EQ(d.D_Dungeons.D_Caves.D_Difficulty, 5);
  EXPECT_EQ(d.D_Dungeons.D_Abyss.D_Difficulty, 1);
  EXPECT_EQ(d.D_Town.D_HunterLevel, 5);
  EXPECT_EQ(d.D_Town.D_WizardLevel, 1);
  EXPECT_EQ(d.D_Town.D_TalentLevelOne, -1);
  EXPECT_EQ(d.D_Town.D_TalentLevelTwo, 3) << "the talent moved to its own tier's free slot";
  EXPECT_EQ(d.D_Town.D_TalentLevelThree, -1);
  EXPECT_EQ(d.D_Town.D_TalentLevelFour, 10);
  EXPECT_EQ(d.D_Player.D_PlayerPotions, 0);
  EXPECT_EQ(d.D_Player.ScrollCount_Fire, 0);
  EXPECT_EQ(d.D_Player.D_PlayerCoins, 40);
  EXPECT_TRUE(log_.Contains("Save data repaired: D_Caves.D_Difficulty was 9, now 5", eng::LogLevel::Warning));
  EXPECT_TRUE(log_.Contains("Save data repaired: talent 3 moved from D_TalentLevelOne to D_TalentLevelTwo",
                            eng::LogLevel::Warning));
  EXPECT_TRUE(log_.Contains("Save data repaired: D_TalentLevelTwo was 20, now -1", eng::LogLevel::Warning));
  // A repaired load still ends as a normal verified one, with the attempts full.
  EXPECT_EQ(p.attampts, 3);

  // The check after a save leaves the tree as it is; the next load repairs it.
  log_.Clear();
  // Put straight into the tree, past the rules, to show that only loading repairs.
  p.Data().D_Dungeons.D_Volcano.D_Difficulty = 8;
  p.SavePlayerData();
  EXPECT_EQ(p.Data().D_Dungeons.D_Volcano.D_Difficulty, 8);
  EXPECT_FALSE(log_.Contains("Save data repaired"));
  p.LoadPlayerData();
  EXPECT_EQ(p.Data().D_Dungeons.D_Volcano.D_Difficulty, 5);
  EXPECT_TRUE(log_.Contains("Save data repaired: D_Volcano.D_Difficulty was 8, now 5", eng::LogLevel::Warning));
}

// Each case spoils one part of an otherwise default save, loads it and reads the result back. The
// bounds are inclusive: portal depth runs from 1 to 999, the collected count from 0 to 5, and base
// life starts at 1 where defence may be 0.
TEST_F(PersistentTest, LoadBoundsEveryValueTheRulesCannotSurvive) {
  struct Case {
    const char* what;
    std::function<void(GameData&)> edit;
    // Returns a single int, so the talent cases pack two slots into it as first * 100 + second. An
    // empty slot one with an 8 in slot three reads -100 + 8 = -92, and a 1 in slot one with slot
    // five empty reads 100 - 1 = 99.
    std::function<int(const GameData&)> read;
    int expected;
  };
  const Case cases[] = {
      {"negative coins", [](GameData& d) { d.D_Player.D_PlayerCoins = -5; },
       [](const GameData& d) { return d.D_Player.D_PlayerCoins; }, 0},
      {"negative defence", [](GameData& d) { d.D_Player.D_PlayerDefense = -1; },
       [](const GameData& d) { return d.D_Player.D_PlayerDefense; }, 0},
      {"huge defence", [](GameData& d) { d.D_Player.D_PlayerDefense = INT_MAX; },
       [](const GameData& d) { return d.D_Player.D_PlayerDefense; }, SaveRepair::MaxPlayerStat},
      {"base life 0", [](GameData& d) { d.D_Player.D_PlayerBaseLife = 0; },
       [](const GameData& d) { return d.D_Player.D_PlayerBaseLife; }, 1},
      {"huge base life", [](GameData& d) { d.D_Player.D_PlayerBaseLife = 2000000000; },
       [](const GameData& d) { return d.D_Player.D_PlayerBaseLife; }, SaveRepair::MaxPlayerStat},
      {"huge attack", [](GameData& d) { d.D_Player.D_PlayerAttack = INT_MAX; },
       [](const GameData& d) { return d.D_Player.D_PlayerAttack; }, SaveRepair::MaxPlayerStat},
      {"portal depth 0", [](GameData& d) { d.D_Dungeons.D_Caves.D_PortalDepth = 0; },
       [](const GameData& d) { return d.D_Dungeons.D_Caves.D_PortalDepth; }, 1},
      {"portal depth past 999", [](GameData& d) { d.D_Dungeons.D_Abyss.D_PortalDepth = 5000; },
       [](const GameData& d) { return d.D_Dungeons.D_Abyss.D_PortalDepth; }, 999},
      {"negative bounty count", [](GameData& d) { d.D_Bounties = {{"Rat", -4, 0}}; },
       [](const GameData& d) { return d.D_Bounties.at(0).D_BountyCount; }, 0},
      {"collected past 5", [](GameData& d) { d.D_Bounties = {{"Rat", 40, 9}}; },
       [](const GameData& d) { return d.D_Bounties.at(0).D_CollectedCount; }, 5},
      {"negative collected", [](GameData& d) { d.D_Bounties = {{"Rat", 40, -1}}; },
       [](const GameData& d) { return d.D_Bounties.at(0).D_CollectedCount; }, 0},
      {"a misplaced talent whose own slot is taken is dropped",
       [](GameData& d) { d.D_Town.D_TalentLevelOne = 7; d.D_Town.D_TalentLevelThree = 8; },
       [](const GameData& d) { return d.D_Town.D_TalentLevelOne * 100 + d.D_Town.D_TalentLevelThree; }, -100 + 8},
      {"a talent in a later slot moves down to its own",
       [](GameData& d) { d.D_Town.D_TalentLevelFive = 1; },
       [](const GameData& d) { return d.D_Town.D_TalentLevelOne * 100 + d.D_Town.D_TalentLevelFive; }, 100 - 1},
      {"two slots swapped both move",
       [](GameData& d) { d.D_Town.D_TalentLevelOne = 4; d.D_Town.D_TalentLevelTwo = 0; },
       [](const GameData& d) { return d.D_Town.D_TalentLevelOne * 100 + d.D_Town.D_TalentLevelTwo; }, 0 * 100 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilds the fixture by hand for each case. The order matches the test framework, which has
    // already run SetUp once and will run TearDown after the last case, so the calls stay paired.
    TearDown();
    SetUp();
    GameData broken;
    c.edit(broken);
    SaveFile::Write(savePath_, broken);
    Persistent& p = Start();
    EXPECT_EQ(c.read(p.Data()), c.expected);
    // The rest of the save holds defaults, so the warning stems from the edited values.
    EXPECT_TRUE(log_.Contains("Save data repaired", eng::LogLevel::Warning));
  }
}

// Numbers too large for an int cannot be put into a GameData, so the test edits the serialized
// text and encrypts it again.
TEST_F(PersistentTest, ANumberOutside32BitsIsClampedAndTheRestOfTheSaveKept) {
  GameData played;
  played.D_Player.D_PlayerPotions = 3;
  played.D_Player.D_PlayerStones = 4;
  std::string xml = Encryptor::Serialize(played);
  // The assertion leaves only the lambda, not the test. It catches a search text that no longer
  // matches the serialized form, in which case nothing would be replaced.
  auto replace = [&xml](const std::string& from, const std::string& to) {
    const auto at = xml.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    xml.replace(at, from.size(), to);
  };
  // Coins and tonics were not touched above, so the searched 0 and 1 are the values of a new game.
  replace("<D_PlayerCoins>0</D_PlayerCoins>", "<D_PlayerCoins>99999999999999999999999</D_PlayerCoins>");
  replace("<D_PlayerTonics>1</D_PlayerTonics>", "<D_PlayerTonics>-2147483649</D_PlayerTonics>");
  eng::Files::WriteAtomic(savePath_, Encryptor::Encrypt(xml));

  Persistent& p = Start();
  EXPECT_EQ(p.Data().D_Player.D_PlayerCoins, INT_MAX);
  // Two steps apply: -2147483649 is first clamped to -2147483648, and the repair then lifts that
  // negative count to 0.
  EXPECT_EQ(p.Data().D_Player.D_PlayerTonics, 0) << "clamped to 32 bits, then to the count's floor";
  EXPECT_EQ(p.Data().D_Player.D_PlayerPotions, 3);
  EXPECT_EQ(p.Data().D_Player.D_PlayerStones, 4);
  EXPECT_TRUE(log_.Contains("D_PlayerCoins", eng::LogLevel::Warning));
  // The save was kept, so there is nothing to tell the player at the title.
  EXPECT_TRUE(p.PendingStartupNotice().empty());
}

// Saves are written off the frame thread: a failed write is logged and keeps the
// previous file, and the game goes on with its tree in memory.
TEST_F(PersistentTest, FailedWriteKeepsThePreviousFileAndIsLogged) {
  Persistent& p = Start();
  p.Data().D_Player.D_PlayerCoins = 10;
  p.SavePlayerData();
  // The first write must be finished before the failure is armed, or it could be the one that
  // fails and no file with 10 coins would exist.
  eng::Files::WaitForWrites();
  p.Data().D_Player.D_PlayerCoins = 20;
  // Fails at the rename, the step that would put the new file in place of the old one.
  eng::Files::FailNextWrite(eng::Files::FailStage::Rename);
  p.SavePlayerData();
  eng::Files::WaitForWrites();
  EXPECT_TRUE(log_.Contains("saving failed", eng::LogLevel::Error));
  EXPECT_EQ(p.Data().D_Player.D_PlayerCoins, 20);
  auto kept = SaveFile::Read(savePath_);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->D_Player.D_PlayerCoins, 10);
  // The failure is noticed off the frame thread; pumping the main thread delivers it to the
  // service, which then has a notice pending.
  eng::MainThread::Pump();
  EXPECT_FALSE(p.PendingStartupNotice().empty()) << "the next title tells the player saving does not work";
}

// ---------------------------------------------------------------- rules

TEST_F(PersistentTest, CoinsNeverGoBelowZeroAndGainsCarryTheTalentBonus) {
  // With talent 10, gains of 5, 15 and 25 yield 5, 17 and 27. The extra 0, 2 and 2 fit a tenth of
  // the gain rounded with ties to even. Losses carry no bonus, so 100 - 25 stays 75, and a sum
  // past INT_MAX stops there instead of wrapping.
  struct Case {
    int start;
    int amount;
    bool talent10;
    int expected;
  };
  const std::vector<Case> cases = {
      {120, -500, false, 0}, {0, 15, false, 15},  {0, 15, true, 17},     {0, 25, true, 27},
      {100, -25, true, 75},  {0, 5, true, 5},     {2147483000, 5000, false, 2147483647},
  };
  Persistent& p = Start();
  for (const auto& c : cases) {
    p.Data().D_Player.D_PlayerCoins = c.start;
    // Talent 10 is a tier 4 talent, hence the fourth slot.
    p.Data().D_Town.D_TalentLevelFour = c.talent10 ? 10 : -1;
    // Cleared for each case so that exactly one pickup sound is expected, for losses as well as
    // gains.
    sounds_.clear();
    p.ChangeCoinsAmount(c.amount, false);
    EXPECT_EQ(p.Data().D_Player.D_PlayerCoins, c.expected) << c.start << " + " << c.amount;
    EXPECT_EQ(sounds_, (std::vector<std::string>{"CoinPickup"}));
  }
  p.Data().D_Player.D_PlayerCoins = 120;
  // With true as the second argument the change is also saved, which the read from disk confirms.
  p.ChangeCoinsAmount(-500, true);
  EXPECT_EQ(SaveFile::Read(savePath_)->D_Player.D_PlayerCoins, 0);
}

// Life is only reachable through the rules: empty it, then heal to the wanted value.
void SetLife(Persistent& p, int life) {
  // Talent 5 sits in this slot and increases healing, so it is taken out while life is set and put
  // back afterwards. With it in place, healing by 30 from empty would overshoot 30. The wanted
  // life must not exceed the maximum, since AddLife stops there.
  const int talent = p.Data().D_Town.D_TalentLevelTwo;
  p.Data().D_Town.D_TalentLevelTwo = -1;
  p.RemoveLife(p.CurrentPlayerLife());
  p.AddLife(life);
  p.Data().D_Town.D_TalentLevelTwo = talent;
}

TEST_F(PersistentTest, LifeStaysBetweenZeroAndTheMaximum) {
  Persistent& p = Start();
  // Base life is the maximum that healing can reach.
  p.Data().D_Player.D_PlayerBaseLife = 50;
  struct Heal {
    int life;
    int amount;
    bool talent5;
    bool result;
    int expected;
  };
  // Healing at full life changes nothing and returns false. With talent 5, 15 points heal 17, so
  // 30 becomes 47; 25 points would pass the maximum and stop at 50.
  for (const Heal& c : std::vector<Heal>{{50, 5, false, false, 50},
                                         {40, 30, false, true, 50},
                                         {40, 5, false, true, 45},
                                         {30, 15, true, true, 47},
                                         {30, 25, true, true, 50},
                                         {49, 1, true, true, 50}}) {
    p.Data().D_Town.D_TalentLevelTwo = c.talent5 ? 5 : -1;
    SetLife(p, c.life);
    ASSERT_EQ(p.CurrentPlayerLife(), c.life);
    EXPECT_EQ(p.AddLife(c.amount), c.result) << c.life << " + " << c.amount;
    EXPECT_EQ(p.CurrentPlayerLife(), c.expected) << c.life << " + " << c.amount;
  }
  p.Data().D_Town.D_TalentLevelTwo = -1;
  // The result says whether life is still above 0. An exact hit of 10 on 10 is therefore false, a
  // hit of 50 on 3 ends at 0 and not below, and a hit of 0 leaves 5 and returns true.
  struct Hit {
    int life;
    int amount;
    bool survives;
    int expected;
  };
  for (const Hit& c : std::vector<Hit>{{10, 10, false, 0}, {11, 10, true, 1}, {3, 50, false, 0}, {5, 0, true, 5}}) {
    SetLife(p, c.life);
    EXPECT_EQ(p.RemoveLife(c.amount), c.survives) << c.life << " - " << c.amount;
    EXPECT_EQ(p.CurrentPlayerLife(), c.expected);
  }
}

TEST_F(PersistentTest, PotionPowerAndBonusedValuesUseSinglePrecision) {
  Persistent& p = Start();
  // Potion power is a fifth of base life with the fraction dropped: 52 / 5 = 10.4 gives 10, and 4
  // / 5 = 0.8 gives 0.
  for (auto [base, power] : std::vector<std::pair<int, int>>{{50, 10}, {52, 10}, {55, 11}, {4, 0}}) {
    p.Data().D_Player.D_PlayerBaseLife = base;
    EXPECT_EQ(p.PotionPower(), power) << base;
  }

  struct Case {
    const char* event;
    int attack;
    int bonus;
    int expected;
  };
  // Without an event the bonus is simply added, 3 + 2 = 5. WellRested lifts 3 to 6, FireDragon
  // lowers 10 to 8 but leaves 3 at 3, and Lucky does not touch attack.
  for (const Case& c : std::vector<Case>{{nullptr, 3, 2, 5},
                                         {"WellRested", 3, 0, 6},
                                         {"FireDragon", 3, 0, 3},
                                         {"FireDragon", 10, 0, 8},
                                         {"Lucky", 3, 0, 3}}) {
    // An event stays active until it is cancelled or replaced, so each case starts without one.
    p.DepthEventsManager().CancelEvent();
    if (c.event) p.DepthEventsManager().PickDepthEvent(std::string_view(c.event));
    if (c.event) {
      // A name that picks no event would leave attack unchanged, and the cases expecting 3 from 3
      // would then pass without testing anything.
      ASSERT_TRUE(p.DepthEventsManager().CurrentActiveEvent()) << c.event;
    }
    p.Data().D_Player.D_PlayerAttack = c.attack;
    p.MagicBonusAttack = c.bonus;
    EXPECT_EQ(p.PlayerBonusedAttack(), c.expected) << (c.event ? c.event : "no event");
  }
  p.MagicBonusDefense = 4;
  p.Data().D_Player.D_PlayerDefense = 2;
  EXPECT_EQ(p.PlayerBonusedDefense(), 6);
  // 2 - 10 stops at 0. The magic bonus is kept apart from the stored defence and is not used up by
  // the loss.
  p.ChangeDefenseAmount(-10, false);
  EXPECT_EQ(p.Data().D_Player.D_PlayerDefense, 0);
}

TEST_F(PersistentTest, DungeonsUnlockInOrderAndUnknownValuesFallBack) {
  Persistent& p = Start();
  // A value outside the enum, as a cast can produce. Lookups answer it with false, a null pointer
  // or -1.
  const auto unknown = static_cast<DungeonType>(9);
  EXPECT_TRUE(p.IsDungeonUnlocked(DungeonType::TheHauntedHouse));
  EXPECT_FALSE(p.IsDungeonUnlocked(DungeonType::TheCaves));
  EXPECT_FALSE(p.IsDungeonUnlocked(unknown));
  EXPECT_EQ(p.GetDungeonData(unknown), nullptr);
  EXPECT_EQ(p.GetDungeonDifficulty(unknown), -1);
  // The address is compared, not the contents: callers get the record inside the live tree, so
  // writing through the pointer changes what is saved.
  EXPECT_EQ(p.GetDungeonData(DungeonType::TheVolcano), &p.Data().D_Dungeons.D_Volcano);

  p.SelectDungeonType(DungeonType::TheCaves);
  EXPECT_EQ(&p.CurrentDungeonData(), &p.Data().D_Dungeons.D_Caves);
  EXPECT_EQ(debugLines_, (std::vector<std::string>{"Dungeon chosen: TheCaves"}));
  // A value without a name is refused: the file written next must still load.
  p.SelectDungeonType(unknown);
  EXPECT_EQ(p.Data().D_Dungeons.D_CurrentDungeonType, DungeonType::TheCaves);
  EXPECT_TRUE(log_.Contains("No dungeon has the value 9; the choice stays TheCaves", eng::LogLevel::Error));
  p.SavePlayerData();
  // Proves that the file written after the refused choice can still be read.
  ASSERT_TRUE(SaveFile::Read(savePath_));

  // Killing a boss opens the next dungeon only: the Volcano unlocks the Prisons, while the Abyss
  // stays shut.
  p.Data().D_Dungeons.D_Volcano.D_BossKilled = true;
  EXPECT_TRUE(p.IsDungeonUnlocked(DungeonType::ThePrisons));
  EXPECT_FALSE(p.IsDungeonUnlocked(DungeonType::TheAbyss));
}

TEST_F(PersistentTest, BossDefeatRaisesDifficultyAndKeepsTheOneItFellAt) {
  Persistent& p = Start();
  struct Case {
    int difficulty;
    int fellAt;
    int after;
    bool story;
  };
  // The returned difficulty is the one before the raise: 1 gives 1 and leaves 2. At 5 there is no
  // further step, so the value stays and the story counts as completed.
  for (const Case& c : std::vector<Case>{{1, 1, 2, false}, {4, 4, 5, false}, {5, 5, 5, true}}) {
    // The whole record is replaced because the previous case has already set its boss and story
    // flags.
    p.Data().D_Dungeons.D_HauntedHouse = TheDungeonData{};
    p.Data().D_Dungeons.D_HauntedHouse.D_Difficulty = c.difficulty;
    EXPECT_EQ(p.SetCurrentBossAsDefeated(), c.fellAt);
    EXPECT_EQ(p.LastBossDefeatDifficulty(), c.fellAt);
    const TheDungeonData& house = p.Data().D_Dungeons.D_HauntedHouse;
    EXPECT_TRUE(house.D_BossKilled);
    EXPECT_EQ(house.D_Difficulty, c.after);
    EXPECT_EQ(house.D_StoryCompleted, c.story);
    EXPECT_TRUE(p.IsDungeonUnlocked(DungeonType::TheCaves));
  }
}

TEST_F(PersistentTest, PortalSpendsEveryStoneAndIsUsedOnce) {
  Persistent& p = Start();
  p.Data().D_Player.D_PlayerStones = 3;
  // A depth other than 0 is taken as the target, so the portal is created at 7.
  p.DescendInDungeon(7);
  p.SetPortalDepthForCurrentDungeon();
  EXPECT_TRUE(log_.Contains("PERSISTENT - Portal created at: 7 of TheHauntedHouse"));
  EXPECT_EQ(p.GetPortalDepthForCurrentDungeon(), 7);
  EXPECT_EQ(p.Data().D_Player.D_PlayerStones, 0);
  // Creating the portal saves by itself; the test has not asked for a save.
  EXPECT_EQ(SaveFile::Read(savePath_)->D_Dungeons.D_HauntedHouse.D_PortalDepth, 7);

  p.Data().D_Player.D_PlayerBaseLife = 60;
  // More than the player has, so life is empty and the 60 after entering can only come from a
  // refill to base life.
  p.RemoveLife(100);
  p.EnterDungeon(Scenes::Dungeon);
  EXPECT_EQ(p.CurrentDepth(), 7);
  EXPECT_EQ(p.CurrentPlayerLife(), 60);
  // Back to 1, the value for no portal, as soon as it has been used for entering.
  EXPECT_EQ(p.GetPortalDepthForCurrentDungeon(), 1);
  EXPECT_TRUE(log_.Contains("PERSISTENT - Resetting Portal Depth"));
  // Lets the pending scene load finish before the dungeon is entered again, this time from depth
  // 1.
  eng::World::Tick(1.0f / 60);
  p.EnterDungeon(Scenes::Dungeon);
  EXPECT_EQ(p.CurrentDepth(), 1);
}

TEST_F(PersistentTest, BuildingLevelsStopAtFive) {
  Persistent& p = Start();
  const auto unknown = static_cast<TownBuildingType>(7);
  EXPECT_EQ(p.GetBuildingLevel(unknown), 1);
  // Raising a building that does not exist must be harmless; the Wizard check at the end shows
  // that it did not land on another one.
  p.IncreaseBuildingLevel(unknown);
  // Six raises from level 1 would reach 7; the first four count and the rest have no effect.
  for (int i = 0; i < 6; ++i) p.IncreaseBuildingLevel(TownBuildingType::Hunter);
  EXPECT_EQ(p.GetBuildingLevel(TownBuildingType::Hunter), 5);
  EXPECT_EQ(p.Data().D_Town.D_HunterLevel, 5);
  EXPECT_EQ(p.GetBuildingLevel(TownBuildingType::Wizard), 1);
}

TEST_F(PersistentTest, BountiesCountKillsPerKindInOrderOfFirstKill) {
  Persistent& p = Start();
  p.IncreaseBountyCount(EnemyDataIdentifier::Rat, 1);
  p.IncreaseBountyCount(EnemyDataIdentifier::Rat, 1);
  p.IncreaseBountyCount(EnemyDataIdentifier::Bat, 3);
  // A reference into the live tree, so the bounty changes made further down are visible through
  // it.
  const auto& bounties = p.Data().D_Bounties;
  ASSERT_EQ(bounties.size(), 2u);
  EXPECT_EQ(bounties[0], (BountyData{"Rat", 2, 0}));
  EXPECT_EQ(bounties[1], (BountyData{"Bat", 3, 0}));
  int added = 0;
  // Finding the text at position 0 makes this a prefix test, and each hit adds 1. Only the first
  // Rat kill creates an entry; the second just raises its count and must not log again.
  for (const auto& e : log_.Entries()) added += e.text.rfind("Added new bounty for Rat, total bounties now: 1", 0) == 0;
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(log_.Contains("Added new bounty for Bat, total bounties now: 2"));
  EXPECT_EQ(SaveFile::Read(savePath_)->D_Bounties, bounties);

  p.IncreaseCollectedBountyCount(EnemyDataIdentifier::Bat);
  EXPECT_EQ(bounties[1].D_CollectedCount, 1);
  int verified = 0;
  // Subscribed only now, so the saves of the earlier calls are not counted. The Wolf has no
  // bounty: nothing is added and nothing is saved.
  Persistent::OnDataVerified.Subscribe([&] { ++verified; });
  p.IncreaseCollectedBountyCount(EnemyDataIdentifier::Wolf);
  EXPECT_EQ(bounties.size(), 2u);
  EXPECT_EQ(verified, 0);
}

TEST_F(PersistentTest, SwordPictureIndexIsAttackOverFiveCappedAtFourteen) {
  Persistent& p = Start();
  // Integer division by 5 picks the picture: 29 gives 5 and 70 gives 14. 100 would give 20 and is
  // capped at 14, and -7 is lifted to 0.
  for (auto [attack, index] : std::vector<std::pair<int, int>>{{3, 0}, {5, 1}, {29, 5}, {70, 14}, {100, 14}, {-7, 0}}) {
    textures_.clear();
    // The returned texture is ignored; what counts is the path the fixture recorded for the
    // request.
    p.GetSwordTexture(attack);
    EXPECT_EQ(textures_, (std::vector<std::string>{"Textures/Swords/Sword_" + std::to_string(index)})) << attack;
    EXPECT_TRUE(log_.Contains("Sword texture index " + std::to_string(index)));
  }
}

// ---------------------------------------------------------------- scene changes

TEST_F(PersistentTest, SceneChangeSavesThenWaitsForTheCurtain) {
  // From here on a scene change is handed to the curtain first, and the load has to wait for it.
  UseCurtain();
  Persistent& p = Start();
  p.Data().D_Player.D_PlayerCoins = 31;
  p.ExitDungeon();
  // The save comes at the start of the change, before the old scene is gone.
  EXPECT_EQ(SaveFile::Read(savePath_)->D_Player.D_PlayerCoins, 31);
  EXPECT_EQ(curtain_, (std::vector<std::string>{"out MainMenuDungeon 1.000000"}));
  // The two advances bracket the load: after 1.9 seconds the old scene still stands, after 2.1 the
  // new one is there and the curtain opens again.
  eng::World::Advance(1.9f);
  EXPECT_NE(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
  eng::World::Advance(0.2f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
  EXPECT_EQ(p.CurrentScene(), Scenes::MainMenuDungeon);
  EXPECT_EQ(curtain_.back(), "in 2.000000");
  EXPECT_TRUE(log_.Contains("PERSISTENT - OnSceneLoaded: MainMenuDungeon"));
}

TEST_F(PersistentTest, WithoutCurtainTheSceneLoadsAtTheEndOfTheFrame) {
  Persistent& p = Start();
  p.EnterDungeon(Scenes::Dungeon);
  // The load is only requested by EnterDungeon and carried out at the end of this frame, where the
  // floor is built too.
  eng::World::Tick(1.0f / 60);
  EXPECT_EQ(p.CurrentScene(), Scenes::Dungeon);
  EXPECT_EQ(floorsBuilt_, 1);
}

TEST_F(PersistentTest, DescendingKeepsLifeAndResetsTheFloorsBonuses) {
  Persistent& p = Start();
  p.EnterDungeon(Scenes::Dungeon);
  eng::World::Tick(1.0f / 60);
  // Full life is 50 here, so 30 must still be left on the next floor; only entering a dungeon
  // refills it.
  p.RemoveLife(20);
  p.MagicBonusAttack = 3;
  p.MagicBonusDefense = 2;
  p.ResurrectionTriggered = true;
  // 0 means one floor deeper, so depth 1 becomes 2. The bonuses and the resurrection flag are
  // cleared in the call itself, before the new floor is loaded.
  p.DescendInDungeon(0);
  EXPECT_EQ(p.CurrentDepth(), 2);
  EXPECT_EQ(p.CurrentPlayerLife(), 30);
  EXPECT_EQ(p.MagicBonusAttack, 0);
  EXPECT_EQ(p.MagicBonusDefense, 0);
  EXPECT_FALSE(p.ResurrectionTriggered);
  eng::World::Tick(1.0f / 60);
  EXPECT_EQ(floorsBuilt_, 2);
  // Any target depth is taken as it is: from 2 straight to 6.
  p.DescendInDungeon(6);
  EXPECT_EQ(p.CurrentDepth(), 6);
}

TEST_F(PersistentTest, BossDepthForcesTheBossEvent) {
  Persistent& p = Start();
  // The fixture's Scarecrow fights at depth 10.
  p.DescendInDungeon(9, std::string("Lucky"));
  // One floor above the boss the requested event still holds.
  ASSERT_TRUE(p.DepthEventsManager().CurrentActiveEvent());
  EXPECT_EQ(p.DepthEventsManager().CurrentActiveEvent()->Identifier(), DepthEventDataIdentifier::Lucky);
  // The step from 9 to 10 reaches the boss, whose event replaces the Lucky that was asked for.
  p.DescendInDungeon(0, std::string("Lucky"));
  EXPECT_TRUE(log_.Contains("Entering Boss Depth"));
  ASSERT_TRUE(p.DepthEventsManager().CurrentActiveEvent());
  EXPECT_EQ(p.DepthEventsManager().CurrentActiveEvent()->Identifier(), DepthEventDataIdentifier::Scarecrow);

  p.Data().D_Dungeons.D_HauntedHouse.D_PortalDepth = 10;
  // Clears the Scarecrow left from the descent, so that the check below sees what entering through
  // a portal at depth 10 picks.
  p.DepthEventsManager().CancelEvent();
  p.EnterDungeon(Scenes::Dungeon, std::string("Lucky"));
  ASSERT_TRUE(p.DepthEventsManager().CurrentActiveEvent());
  EXPECT_EQ(p.DepthEventsManager().CurrentActiveEvent()->Identifier(), DepthEventDataIdentifier::Scarecrow);
}

TEST_F(PersistentTest, DepthOneCancelsTheEventWhenTheFloorLoads) {
  Persistent& p = Start();
  p.EnterDungeon(Scenes::Dungeon, std::string("Lucky"));
  // The event is chosen on entering and still stands here; the load of the first floor, in the
  // next frame, removes it.
  EXPECT_TRUE(p.DepthEventsManager().CurrentActiveEvent());
  eng::World::Tick(1.0f / 60);
  EXPECT_FALSE(p.DepthEventsManager().CurrentActiveEvent());
}

TEST_F(PersistentTest, ReturningToTheTitleClearsScrollsAndShowsTheMap) {
  Persistent& p = Start();
  // Leaving without ever having entered a dungeon loads the title scene but does not ask for the
  // map.
  p.ExitDungeon();
  eng::World::Tick(1.0f / 60);
  EXPECT_TRUE(menuShown_.empty()) << "no dungeon visited yet: the title screen plays";

  p.EnterDungeon(Scenes::Dungeon);
  eng::World::Tick(1.0f / 60);
  PlayerData& player = p.Data().D_Player;
  player.ScrollCount_Fire = 2;
  player.ScrollCount_Gold = 1;
  player.ScrollCount_Strenght = 4;
  // Leaving saves while the scrolls are still counted, and the scene load in the next frame clears
  // them in memory. The file therefore keeps the 2 fire scrolls until the next save.
  p.ExitDungeon();
  eng::World::Tick(1.0f / 60);
  EXPECT_EQ(player.ScrollCount_Fire, 0);
  EXPECT_EQ(player.ScrollCount_Gold, 0);
  EXPECT_EQ(player.ScrollCount_Strenght, 0);
  EXPECT_EQ(menuShown_, (std::vector<bool>{true}));
  // Not saved by the scene load itself.
  EXPECT_EQ(SaveFile::Read(savePath_)->D_Player.ScrollCount_Fire, 2);
}

TEST_F(PersistentTest, UnknownSceneNameIsAnError) {
  Persistent& p = Start();
  // A scene the engine can load but the game's enum does not list; its builder leaves it empty.
  eng::SceneManager::Instance().Register("Credits", [](eng::Node&) {});
  // Goes around the scene changes of Persistent, which still hears of the load and has to map the
  // name. An unlisted name becomes None, not the last known scene.
  eng::SceneManager::Instance().LoadImmediately("Credits");
  EXPECT_EQ(p.CurrentScene(), Scenes::None);
  EXPECT_TRUE(log_.Contains("\"Credits\" is not one of the game's scenes", eng::LogLevel::Error));
}

}  // namespace
