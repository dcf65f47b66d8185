/*
 * Drives the developer panel on a real dungeon floor through keys and taps, then checks what
 * changed in the save file, the running game, the log or the screen. The DebuggerWorld fixture
 * switches the debugger on before any floor is built; a test starts a floor, and Press opens the
 * panel if it is hidden and taps an entry by name. Each floor has its own panel, so Debugger() is
 * asked again after every descent instead of being kept.
 */
#include <functional>
#include <regex>

#include "DebuggerWorld.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "dungeon/TileElements.h"
#include "scrolls/ScrollsManager.h"
#include "ui/popups/DeathPopup.h"
#include "ui/popups/ExitPopup.h"

namespace {

using DebugPanelTest = DebuggerWorld;

// Numbers the dungeons 0 to 4 in the order they unlock. The result refers into data, so data must
// outlive it, and i must stay within that range.
const TheDungeonData& Dungeon(const GameData& data, int i) {
  const DungeonsData& d = data.D_Dungeons;
  const TheDungeonData* all[] = {&d.D_HauntedHouse, &d.D_Caves, &d.D_Volcano, &d.D_Prisons, &d.D_Abyss};
  return *all[i];
}

std::vector<bool> BossesKilled(const GameData& data) {
  std::vector<bool> killed;
  for (int i = 0; i < 5; ++i) killed.push_back(Dungeon(data, i).D_BossKilled);
  return killed;
}

// Each entry is pressed on a new game and judged by the file on disk, so an entry that changed
// only the game in memory would fail. Where the starting value is not fixed by the case, check
// compares with fresh, the data from before the press.
TEST_F(DebugPanelTest, EveryEntryWritesItsChangeToTheSaveFile) {
  struct Case {
    const char* entry;
    std::function<void(GameData&)> before;  // on a fresh game, before the floor
    std::function<void(const GameData& saved, const GameData& fresh)> check;
  };
  const std::vector<Case> cases = {
      {"UnlockCaves", nullptr,
       [](const GameData& s, const GameData&) {
         EXPECT_EQ(BossesKilled(s), (std::vector<bool>{true, false, false, false, false}));
       }},
      {"UnlockVolcano", nullptr,
       [](const GameData& s, const GameData&) {
         EXPECT_EQ(BossesKilled(s), (std::vector<bool>{true, true, false, false, false}));
       }},
      {"UnlockPrisons", nullptr,
       [](const GameData& s, const GameData&) {
         EXPECT_EQ(BossesKilled(s), (std::vector<bool>{true, true, true, false, false}));
       }},
      {"UnlockAbyss", nullptr,
       [](const GameData& s, const GameData& f) {
         // A dungeon opens when the bosses before it are beaten, so opening the last one marks
         // four bosses and leaves its own unbeaten.
         EXPECT_EQ(BossesKilled(s), (std::vector<bool>{true, true, true, true, false}));
         EXPECT_EQ(Dungeon(s, 0).D_Difficulty, Dungeon(f, 0).D_Difficulty) << "an unlock raises no difficulty";
       }},
      {"UnlockEverything", nullptr,
       [](const GameData& s, const GameData& f) {
         EXPECT_EQ(s.D_Player.D_PlayerCoins, f.D_Player.D_PlayerCoins + 100000);
         for (int i = 0; i < 5; ++i) {
           EXPECT_TRUE(Dungeon(s, i).D_BossKilled);
           EXPECT_EQ(Dungeon(s, i).D_Difficulty, 5);
           EXPECT_TRUE(Dungeon(s, i).D_StoryCompleted);
         }
         EXPECT_EQ(s.D_Town.D_AlchemistLevel, 5);
         EXPECT_EQ(s.D_Town.D_BlacksmithLevel, 5);
         EXPECT_EQ(s.D_Town.D_HunterLevel, 5);
         EXPECT_EQ(s.D_Town.D_WizardLevel, 5);
         // Carried up to what the top forge allows; the serums add their power to base life.
         EXPECT_EQ(s.D_Player.D_PlayerAttack, 50);
         EXPECT_EQ(s.D_Player.D_PlayerDefense, 12);
         EXPECT_GT(s.D_Player.D_PlayerBaseLife, f.D_Player.D_PlayerBaseLife);
       }},
      {"AddCoins", [](GameData& d) { d.D_Player.D_PlayerCoins = 25; },
       [](const GameData& s, const GameData&) { EXPECT_EQ(s.D_Player.D_PlayerCoins, 10025); }},
      {"ResetCoins", [](GameData& d) { d.D_Player.D_PlayerCoins = 4321; },
       [](const GameData& s, const GameData&) { EXPECT_EQ(s.D_Player.D_PlayerCoins, 0); }},
      {"AddPotion", [](GameData& d) { d.D_Player.D_PlayerPotions = 1; },
       [](const GameData& s, const GameData&) { EXPECT_EQ(s.D_Player.D_PlayerPotions, 2); }},
      {"AddPortalStones", [](GameData& d) { d.D_Player.D_PlayerStones = 0; },
       [](const GameData& s, const GameData&) { EXPECT_EQ(s.D_Player.D_PlayerStones, 1); }},
      {"AddAttack", nullptr,
       [](const GameData& s, const GameData& f) { EXPECT_EQ(s.D_Player.D_PlayerAttack, f.D_Player.D_PlayerAttack + 1); }},
      {"AddDefense", nullptr,
       [](const GameData& s, const GameData& f) {
         EXPECT_EQ(s.D_Player.D_PlayerDefense, f.D_Player.D_PlayerDefense + 1);
       }},
      {"AddBounties", nullptr,
       [](const GameData& s, const GameData&) {
         const auto enemies = RecordsHelper::GetAllEnemies();
         // The sizes must match before the loop indexes both lists. Bounties are expected in the
         // same order as the enemy records.
         ASSERT_EQ(s.D_Bounties.size(), enemies.size());
         for (std::size_t i = 0; i < enemies.size(); ++i) {
           EXPECT_EQ(s.D_Bounties[i].D_Key, EnumName(enemies[i]->Identifier()));
           EXPECT_EQ(s.D_Bounties[i].D_BountyCount, 10);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Without a new game the changes would pile up: the coins from UnlockEverything, for one,
    // would still be there for later entries.
    Reboot();
    // Edits the live game data, so it has to happen before the copy on the next line. Cases that
    // need no preparation hold an empty function, which tests as false.
    if (c.before) c.before(Game().Data());
    // A copy, not a reference, so it keeps the old values while the entry changes the game.
    const GameData fresh = Game().Data();
    StartOpenFloor("TheHauntedHouse", 2);
    Press(c.entry);
    c.check(Saved(), fresh);
  }
}

TEST_F(DebugPanelTest, GetScrollsGivesOneOfEachKindForThisDescent) {
  StartOpenFloor("TheHauntedHouse", 2);
  ClearSounds();
  Press("GetScrolls");
  // The scroll counts are read from the running game and not from the save file, unlike the
  // entries in the test above.
  const PlayerData& p = Game().Data().D_Player;
  for (int count : {p.ScrollCount_Fire, p.ScrollCount_Gold, p.ScrollCount_Healing, p.ScrollCount_Ice,
                    p.ScrollCount_Portal, p.ScrollCount_Strenght, p.ScrollCount_Vampirism, p.ScrollCount_Vision}) {
    EXPECT_EQ(count, 1);
  }
  // Eight kinds with one scroll each; the manager's total has to agree with the separate counters.
  EXPECT_EQ(ScrollsManager::Instance()->GetTotalScrollsCount(), 8);
}

// One press raises every dungeon to difficulty 2 and four raise it to 5. The fifth cannot go
// higher and completes the stories instead, and a sixth changes nothing more.
TEST_F(DebugPanelTest, DifficultiesRiseToFiveThenTheStoriesComplete) {
  StartOpenFloor("TheHauntedHouse", 2);
  // Presses so far, then what every dungeon holds and what the label shows.
  struct Step {
    int presses;
    int difficulty;
    bool story;
    const char* label;
  };
  const Step steps[] = {
      {1, 2, false, "DIFF = 2"},
      {4, 5, false, "DIFF = 5"},
      // At five the press stands for a boss beaten at the hardest difficulty.
      {5, 5, true, "FULL STORY"},
      {6, 5, true, "FULL STORY"},
  };
  int pressed = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.presses);
    // The presses in the table are running totals: going from the step with 1 to the step with 4
    // adds three presses.
    while (pressed < step.presses) {
      Press("UnlockDifficulties");
      ++pressed;
    }
    const GameData saved = Saved();
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(Dungeon(saved, i).D_Difficulty, step.difficulty);
      // The bosses count as beaten from the first press on, while the stories wait for the fifth.
      EXPECT_TRUE(Dungeon(saved, i).D_BossKilled);
      EXPECT_EQ(Dungeon(saved, i).D_StoryCompleted, step.story);
    }
    EXPECT_EQ(Debugger().DiffLabel()->Text(), step.label);
  }
}

TEST_F(DebugPanelTest, GoDownAtEntryZeroWithTheBoxUntickedIsTheStairs) {
  // The same floor and the same draws, then the stairs' confirm or the entry.
  struct Outcome {
    int depth;
    std::string event;
    int life;
  };
  // Sets up the same floor for either way down and copies the result into plain values, since the
  // next Reboot tears down the game they came from.
  auto descend = [this](const std::function<void()>& how) {
    Reboot();
    StartOpenFloor("TheHauntedHouse", 3);
    // Seeding after the floor is built, right before the descent, gives both ways the same random
    // draws from here on, however many the setup used.
    eng::Random::Shared().Seed(77);
    how();
    Advance(0.2f);
    Outcome o{Game().CurrentDepth(), "", Game().CurrentPlayerLife()};
    if (const auto* event = Game().DepthEventsManager().CurrentActiveEvent()) {
      o.event = std::string(EnumName(event->Identifier()));
    }
    EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
    EXPECT_TRUE(Engine().IsBuilt());
    return o;
  };
  const Outcome stairs = descend([this] {
    Popups().OpenPopup(PopupsTypes::ExitPopup);
    // Gives the dialog time to open before its button is tapped.
    Advance(0.4f);
    auto* dialog = dynamic_cast<ExitPopup*>(Popups().OpenPopups().back());
    ASSERT_NE(dialog, nullptr);
    TapNode(dialog->ExitButton());
  });
  const Outcome entry = descend([this] {
    // These are the panel's starting settings: depth entry 0, which means the next floor, and no
    // forced event.
    ASSERT_EQ(Debugger().DepthDropdown()->Value(), 0);
    ASSERT_FALSE(Debugger().DepthEventToggle()->IsOn());
    Press("GoDown");
  });
  EXPECT_EQ(stairs.depth, 4);
  EXPECT_EQ(entry.depth, stairs.depth);
  EXPECT_EQ(entry.event, stairs.event);
  EXPECT_EQ(entry.life, stairs.life);
  // This line is logged when an event is forced, so its absence shows that the event came from the
  // ordinary draw.
  EXPECT_FALSE(log_.Contains("Debugging depth Event"));
}

TEST_F(DebugPanelTest, GoDownTakesTheChosenDepthAndForcesTheChosenEvent) {
  StartOpenFloor("TheHauntedHouse", 2);
  const auto events = RecordsHelper::GetAllDepthEvents();
  // The drop-down and the record list must have the same length, because the position found in the
  // list below is used as the drop-down's index.
  ASSERT_EQ(Debugger().DepthEventDropdown()->Options().size(), events.size());
  int lucky = -1;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i]->Identifier() == DepthEventDataIdentifier::Lucky) lucky = static_cast<int>(i);
  }
  ASSERT_GE(lucky, 0);
  // Past entry 0 the index is the depth itself: entry 7 leads from floor 2 straight to depth 7.
  Choose("DepthDropdown", 7);
  Choose("DepthEventDropdown", lucky);
  // Choosing an event is not enough; the box must be ticked for the choice to be forced.
  Press("DepthEventToggle");
  ASSERT_TRUE(Debugger().DepthEventToggle()->IsOn());
  Press("GoDown");
  Advance(0.2f);
  EXPECT_EQ(Game().CurrentDepth(), 7);
  ASSERT_TRUE(Game().DepthEventsManager().HasActiveEvent());
  EXPECT_EQ(Game().DepthEventsManager().CurrentActiveEvent()->Identifier(), DepthEventDataIdentifier::Lucky);
  EXPECT_TRUE(log_.Contains("Debugging depth Event " + std::to_string(lucky) + ": Lucky"));
  EXPECT_EQ(HUD().DepthLabel()->Text(), "Depth 7");
}

TEST_F(DebugPanelTest, KillPlayerKillsAndOpensTheDeathDialog) {
  StartOpenFloor("TheHauntedHouse", 2);
  // Makes sure the player is alive first, or the check for zero life would prove nothing.
  ASSERT_GT(Game().CurrentPlayerLife(), 0);
  Press("KillPlayer");
  EXPECT_EQ(Game().CurrentPlayerLife(), 0);
  ASSERT_FALSE(Popups().OpenPopups().empty());
  EXPECT_NE(dynamic_cast<DeathPopup*>(Popups().OpenPopups().back()), nullptr);
  EXPECT_FALSE(Debugger().IsPanelShown()) << "the death dialog is not hidden behind the panel";
  // Dead already: a second press stacks no second dialog.
  const std::size_t open = Popups().OpenPopups().size();
  // Called directly instead of through Press, which would first bring the panel back over the
  // dialog.
  Debugger().KillPlayer();
  EXPECT_EQ(Popups().OpenPopups().size(), open);
}

TEST_F(DebugPanelTest, AQuestEntryOpensItsDialogOnceItExistsAndSaysSoBefore) {
  StartOpenFloor("TheHauntedHouse", 2);
  // Templates are registered for the whole process, so the trivia dialog may or may not exist
  // here. If it does not, the test checks the refusal in the log and on the panel, then registers
  // a plain popup under that type and goes on.
  const bool hadTemplate = PopupsManager::HasTemplate(PopupsTypes::TriviaPopup);
  if (!hadTemplate) {
    Press("OpenTriviaPopup");
    EXPECT_TRUE(Popups().OpenPopups().empty());
    EXPECT_TRUE(log_.Contains("<color=#ff0000ff>The trivia quest is not in this build yet</color>"));
    EXPECT_EQ(Debugger().Panel()->StatusLabel()->Text(), "The trivia quest is not in this build yet");
    PopupsManager::RegisterTemplate(PopupsTypes::TriviaPopup, [] { return std::make_unique<BasePopup>("TriviaPopup"); });
  }
  Press("OpenTriviaPopup");
  ASSERT_FALSE(Popups().OpenPopups().empty());
  EXPECT_EQ(Popups().OpenPopups().back()->Name(), "TriviaPopup");
  // Removes only what this test added; a template that was there before stays for others.
  if (!hadTemplate) PopupsManager::UnregisterTemplate(PopupsTypes::TriviaPopup);
}

TEST_F(DebugPanelTest, HiddenUntilAKeyOrALongPressOnTheDepthLabel) {
  StartOpenFloor("TheHauntedHouse", 2);
  EXPECT_FALSE(Debugger().IsPanelShown());
  // A hidden panel must not be found by input either, or its entries could still take taps.
  EXPECT_EQ(eng::Input::FindTopmostByName("UnlockCaves"), nullptr);
  for (const char* key : {"F12", "`"}) {
    SCOPED_TRACE(key);
    eng::Input::Key(key);
    Advance(0.3f);
    EXPECT_TRUE(Debugger().IsPanelShown());
    EXPECT_NE(eng::Input::FindTopmostByName("UnlockCaves"), nullptr);
    // The same key closes the panel, and the change is visible at once, with no time to wait for.
    eng::Input::Key(key);
    EXPECT_FALSE(Debugger().IsPanelShown());
  }
  eng::Input::Key("F12");
  eng::Input::Key("Escape");
  EXPECT_FALSE(Debugger().IsPanelShown()) << "back closes it";
  eng::Input::Key("Escape");
  EXPECT_FALSE(Debugger().IsPanelShown()) << "back never opens it";
  const eng::Vec2 depth = HUD().DepthLabel()->CanvasCenter();
  // Holds the pointer on the depth label. Both the game and the input system are stepped for 45
  // frames, so the press lasts long enough to count as a long one before it is released.
  eng::Input::PointerDown(depth, 1);
  for (int frame = 0; frame < 45; ++frame) {
    Tick();
    eng::Input::Update();
  }
  eng::Input::PointerUp(depth, 1);
  EXPECT_TRUE(Debugger().IsPanelShown());
  Advance(0.3f);
  ASSERT_NE(TapNamed("ToggleDebugPanel"), nullptr);
  EXPECT_FALSE(Debugger().IsPanelShown());
}

TEST_F(DebugPanelTest, WithoutTheOptionNothingOfThePanelIsBuilt) {
  // SetUp has already switched the debugger on, so it is switched off and the game booted anew
  // before any floor is built.
  GrimhollowDebugger::Disable();
  Boot({});
  StartOpenFloor("TheHauntedHouse", 2);
  EXPECT_EQ(GrimhollowDebugger::Instance(), nullptr);
  EXPECT_EQ(eng::SceneManager::Instance().Root().FindOfType<DebugPanel>(), nullptr);
  eng::Input::Key("F12");
  Advance(0.3f);
  EXPECT_EQ(eng::Input::FindTopmostByName("UnlockCaves"), nullptr);
  // The label takes input only for the long press that opens the panel, so without the option it
  // must not catch taps.
  EXPECT_FALSE(HUD().DepthLabel()->IsRaycastTarget());
  for (Tile* tile : Engine().ListOfTiles()) EXPECT_FALSE(tile->Elements()->NameLabel()->ActiveSelf());
}

TEST_F(DebugPanelTest, TheCellNamesSwitchReachesTheNextFloorsGenerator) {
  StartOpenFloor("TheHauntedHouse", 2);
  Press("TileNamesToggle");
  ASSERT_TRUE(Debugger().ShowTileNames());
  // One name for each of the floor's 40 tiles.
  EXPECT_EQ(Debugger().ListOfTileNames().size(), 40u) << "the floor already built shows them at once";
  Press("GoDown");
  Advance(0.2f);
  ASSERT_EQ(Game().CurrentDepth(), 3);
  // The new floor has a new panel, so the setting must have been kept outside the old one.
  ASSERT_TRUE(Debugger().ShowTileNames()) << "a new floor's panel starts as the last was left";
  ASSERT_EQ(Debugger().ListOfTileNames().size(), 40u);
  for (Tile* tile : Engine().ListOfTiles()) {
    eng::Label* name = tile->Elements()->NameLabel();
    EXPECT_TRUE(name->ActiveSelf());
    EXPECT_EQ(name->Text(), tile->CellName());
  }
  Press("TileNamesToggle");
  // Switching off both empties the list and hides every label; checking only one of them could
  // miss names left on screen.
  EXPECT_TRUE(Debugger().ListOfTileNames().empty());
  for (Tile* tile : Engine().ListOfTiles()) EXPECT_FALSE(tile->Elements()->NameLabel()->ActiveSelf());
}

TEST_F(DebugPanelTest, LogLinesCarryTheLocalTimeAndTheDungeonChoiceGoesThroughThem) {
  // Makes the game itself write a log line through the debugger, while the next line logs
  // directly. Both must come out with the time stamp in front.
  Game().SelectDungeonType(Dungeons::DungeonType::TheCaves);
  GrimhollowDebugger::LogRed("careful");
  const std::regex stamp(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d - )");
  bool chosen = false;
  bool red = false;
  for (const auto& entry : log_.Entries()) {
    std::smatch m;
    // regex_search accepts a match anywhere, so the position check makes sure the stamp opens the
    // entry.
    if (std::regex_search(entry.text, m, stamp) && m.position(0) == 0) {
      // Everything after the stamp must equal the expected message exactly. Other stamped entries
      // may occur, so the flags only record that each message was seen once or more.
      const std::string rest = m.suffix();
      chosen = chosen || rest == "Dungeon chosen: TheCaves";
      red = red || rest == "<color=#ff0000ff>careful</color>";
    }
  }
  EXPECT_TRUE(chosen);
  EXPECT_TRUE(red);
}

}  // namespace
