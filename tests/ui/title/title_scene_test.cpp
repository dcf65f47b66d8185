// The title scene as the program builds it: the introduction, the map, the dungeon entrance,
// the story book and the back key.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScriptHost.h"
#include "app/GameSetup.h"
#include "app/ScriptRunner.h"
#include "app/SessionScript.h"
#include "data/ModelManager.h"
#include "dungeon/DungeonDifficultyMarker.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/Tile.h"
#include "engine/core/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "town/TownPopup.h"
#include "ui/ParticleFXItem.h"
#include "ui/popups/Message.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/StoryPageDetails.h"
#include "ui/title/DungeonEntrancePopup.h"
#include "ui/title/MainMenu.h"
#include "ui/title/Map.h"
#include "ui/title/StoryPage.h"
#include "ui/title/StoryPopup.h"

namespace {

using DT = Dungeons::DungeonType;
// Total running time of the introduction, from which the tests work out moments just before and
// just after its end.
constexpr float kIntroSeconds = MainMenu::kTitleFadeSeconds + MainMenu::kLightRiseSeconds + MainMenu::kLabelsFadeSeconds;

// Starts the title scene in a headless world for each test and offers shortcuts to the places the
// tests begin from. Time moves only when a test advances it, so a helper that opens or slides
// something also waits for it to settle. A failed ASSERT inside a helper leaves that helper, not
// the test.
class TitleScene : public ::testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<HeadlessWorld>();
    // The save, the links and the models are shared by the process, so they are cleared before
    // Start reads them; otherwise one test's progress would show up on the next test's map.
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    GameSetup::RegisterScenes();
    std::string error;
    ASSERT_TRUE(GameSetup::Start("MainMenuDungeon", &error)) << error;
    // The town's first-visit guide has its own tests; here it would only sit on top.
    Game().Data().D_Tutorial.D_ShopTutorialSeen = true;
    world_->Advance(0.05f);
  }
  void TearDown() override {
    // Destroyed before the resets, so that no scene node is left to look at state that has been
    // cleared.
    world_.reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
  }

  Persistent& Game() { return *Persistent::Instance(); }
  PopupsManager& Popups() { return *PopupsManager::Instance(); }
  std::string Scene() const { return eng::SceneManager::Instance().CurrentName(); }
  void Advance(float seconds) { world_->Advance(seconds); }
  // Counts from the start of the test or from the last ClearPlays, so tests compare against an
  // earlier count or clear first.
  int Plays(const std::string& clip) { return static_cast<int>(world_->Sounds().PlaysOf(clip).size()); }
  // The most recently opened dialog is at the back of the list; null when none is open.
  BasePopup* Top() { return Popups().OpenPopups().empty() ? nullptr : Popups().OpenPopups().back(); }
  template <class T>
  T* TopAs() {
    // Null both when no dialog is open and when the top one is of another type, so a non-null
    // result proves both at once.
    return dynamic_cast<T*>(Top());
  }
  void PastTheIntroduction() { Advance(kIntroSeconds + 0.2f); }
  // Call it straight after SetUp: it waits out the whole introduction, as the map button does not
  // answer earlier.
  void OnTheMap() {
    PastTheIntroduction();
    ASSERT_NE(world_->TapName("MapButton"), nullptr);
    Advance(MainMenu::kSlideSeconds + 0.1f);
    ASSERT_TRUE(MainMenu::Instance()->IsOnMap());
  }
  // A picked dungeon opens the town; its start button opens the entrance above it.
  void PickManor() {
    // The map must be on show. Afterwards two dialogs are open, the town below and the entrance on
    // top, and closing the entrance uncovers the town.
    ASSERT_NE(world_->TapName("ManorButton"), nullptr);
    Advance(0.4f);
    ASSERT_NE(TopAs<TownPopup>(), nullptr) << "the map hands over to the town";
    ASSERT_NE(world_->TapName("StartGameButton"), nullptr);
    Advance(0.4f);
    ASSERT_NE(TopAs<DungeonEntrancePopup>(), nullptr);
  }
  void Key(const std::string& name) {
    eng::Input::Key(name);
    // The wait lets a dialog opened or closed by the key finish, so the caller can check the popup
    // list at once.
    Advance(0.4f);
  }

  std::unique_ptr<HeadlessWorld> world_;
};

// Walks the clock up to the end of the introduction: taps before it do nothing, and right after it
// the same map button works.
TEST_F(TitleScene, TheIntroductionGatesTheMenuUntilItsLastFade) {
  MainMenu* menu = MainMenu::Instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->AllowInteractions());
  EXPECT_EQ(dynamic_cast<eng::Label*>(world_->Root().Find("VersionLabel"))->Text(), "v" + eng::App::Version());
  EXPECT_LT(world_->Root().Find("TitleLabel")->Opacity(), 0.2f);

  Advance(1.0f);
  for (const char* name : {"MapButton", "SettingsButton", "CreditsButton"}) {
    // A bare tap at the button's place, with no check of what it hit; the checks that follow show
    // that nothing came of it.
    eng::Input::Tap(world_->Root().Find(name)->CanvasCenter());
  }
  Advance(0.4f);
  EXPECT_FALSE(menu->IsOnMap());
  EXPECT_TRUE(Popups().OpenPopups().empty()) << "settings and credits wait for the introduction";
  EXPECT_EQ(Plays("PageSwoosh"), 0);

  // 1.4 s have passed here, plus the 0.05 s from SetUp, so this stops about 0.05 s short of the
  // end. The next 0.3 s cross it.
  Advance(kIntroSeconds - 1.4f - 0.1f);
  EXPECT_FALSE(menu->AllowInteractions()) << "the labels are still fading in";
  Advance(0.3f);
  EXPECT_TRUE(menu->AllowInteractions());
  EXPECT_FLOAT_EQ(world_->Root().Find("TitleLabel")->Opacity(), 1.0f);
  EXPECT_FLOAT_EQ(world_->Root().Find("MapButton")->Opacity(), 1.0f);

  ASSERT_NE(world_->TapName("MapButton"), nullptr);
  EXPECT_EQ(Plays("PageSwoosh"), 1);
  EXPECT_TRUE(world_->Log().Contains("SlideToMap"));
  Advance(MainMenu::kSlideSeconds + 0.1f);
  EXPECT_TRUE(menu->IsOnMap());
  EXPECT_EQ(world_->Find("MapButton"), nullptr) << "the title screen rests off-screen";
  ASSERT_NE(world_->TapName("TitleButton"), nullptr);
  Advance(MainMenu::kSlideSeconds + 0.1f);
  EXPECT_FALSE(menu->IsOnMap());
  EXPECT_FALSE(Map::Instance()->AnyFXPlaying());
  // One swoosh per slide, there and back; the taps during the introduction added none.
  EXPECT_EQ(Plays("PageSwoosh"), 2);
}

TEST_F(TitleScene, TheStoryBookOpensEvenDuringTheIntroduction) {
  // Only the first stage is waited out, so the menu is still closed to the other buttons when the
  // book is tapped.
  Advance(MainMenu::kTitleFadeSeconds);
  ASSERT_FALSE(MainMenu::Instance()->AllowInteractions());
  ASSERT_NE(world_->TapName("StoryButton"), nullptr);
  Advance(0.4f);
  ASSERT_NE(TopAs<StoryPopup>(), nullptr);
  EXPECT_EQ(TopAs<StoryPopup>()->OpenPageIndex(), 0);
}

TEST_F(TitleScene, MapShowsAvailabilityAndProgress) {
  struct Case {
    const char* name;
    std::function<void(GameData&)> edit;
    // Per dungeon: skulls and crosses shown, -1 when the dungeon is not available.
    std::vector<std::pair<int, int>> expected;
  };
  // A dungeon opens once the boss of the one before it is down. Skulls show the difficulty, and
  // crosses the difficulties already beaten: difficulty 3 gives 3 and 2. A completed story adds
  // the last cross, so difficulty 5 gives 5 and 5.
  const std::vector<Case> cases = {
      {"fresh save", [](GameData&) {}, {{1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
      {"one boss down",
       [](GameData& d) {
         d.D_Dungeons.D_HauntedHouse.D_BossKilled = true;
         d.D_Dungeons.D_HauntedHouse.D_Difficulty = 2;
       },
       {{2, 1}, {1, 0}, {-1, 0}, {-1, 0}, {-1, 0}}},
      {"difficulty 5 with its story",
       [](GameData& d) {
         d.D_Dungeons.D_HauntedHouse.D_BossKilled = true;
         d.D_Dungeons.D_HauntedHouse.D_Difficulty = 5;
         d.D_Dungeons.D_HauntedHouse.D_StoryCompleted = true;
         d.D_Dungeons.D_Caves.D_BossKilled = true;
         d.D_Dungeons.D_Caves.D_Difficulty = 3;
       },
       {{5, 5}, {3, 2}, {1, 0}, {-1, 0}, {-1, 0}}},
  };
  OnTheMap();
  Map* map = Map::Instance();
  for (const Case& c : cases) {
    // The whole save is replaced so that no case inherits progress from the one before. That also
    // overwrites the guide flag set in SetUp, which does not matter as no town is opened here.
    Game().Data() = GameData{};
    c.edit(Game().Data());
    // The save was edited directly, so the map has to be told to read it again.
    map->RefreshMap();
    for (const auto& [type, name] : EnumEntriesOf<DT>()) {
      // The expected rows are looked up by the enum's numeric value, so they must stand in the
      // order of DungeonType.
      const auto [skulls, crosses] = c.expected[static_cast<std::size_t>(type)];
      const bool available = skulls >= 0;
      SCOPED_TRACE(std::string(c.name) + ", " + std::string(name));
      eng::Button* button = map->DungeonButton(type);
      EXPECT_EQ(button->IsInteractable(), available);
      EXPECT_FLOAT_EQ(button->GetColor().a, available ? 1.0f : Map::kUnavailableOpacity);
      EXPECT_EQ(map->DungeonFX(type)->Particle()->IsPlaying(), available);
      DungeonDifficultyMarker* marker = map->DifficultyMarker(type);
      EXPECT_EQ(marker->ActiveSelf(), available);
      // A hidden marker has no counts to compare, and -1 is only the sign for that.
      if (!available) continue;
      EXPECT_EQ(marker->VisibleSkulls(), skulls);
      EXPECT_EQ(marker->VisibleCrosses(), crosses);
    }
  }
}

TEST_F(TitleScene, DialogsRestTheMapEffectsUntilTheLastCloses) {
  OnTheMap();
  Map* map = Map::Instance();
  EXPECT_TRUE(map->DungeonFX(DT::TheHauntedHouse)->Particle()->IsPlaying());
  // Two dialogs are stacked because the rule is about the last one: closing the upper must not
  // wake the effects while the lower is open.
  Popups().OpenPopup(PopupsTypes::MessagePopup, Message{"A", "B", "", "", {}, {}});
  Popups().OpenPopup(PopupsTypes::MessagePopup, Message{"C", "D", "", "", {}, {}});
  Advance(0.4f);
  EXPECT_FALSE(map->AnyFXPlaying());
  Top()->CloseAndDestroy();
  Advance(0.4f);
  EXPECT_FALSE(map->AnyFXPlaying()) << "one dialog is still open";
  Top()->CloseAndDestroy();
  Advance(0.4f);
  EXPECT_TRUE(map->DungeonFX(DT::TheHauntedHouse)->Particle()->IsPlaying());
  // Waking the effects must follow availability again and not simply start them all; on a fresh
  // save the caves are closed.
  EXPECT_FALSE(map->DungeonFX(DT::TheCaves)->Particle()->IsPlaying()) << "a closed dungeon stays dark";
}

TEST_F(TitleScene, OnlyAnAvailableDungeonOpensTheWayDown) {
  OnTheMap();
  Map* map = Map::Instance();
  // Getting to the map may already have made button sounds, so later counts are compared with this
  // one.
  const int buttons = Plays("Button");
  // A closed dungeon is tried in two ways: by calling the handler directly, past the disabled
  // button, and by tapping a disabled button on screen.
  map->SelectCaves();
  eng::Input::Tap(map->DungeonButton(DT::TheAbyss)->CanvasCenter());
  Advance(0.4f);
  EXPECT_TRUE(Popups().OpenPopups().empty());
  EXPECT_EQ(Plays("Button"), buttons) << "no sound for a closed dungeon";
  EXPECT_EQ(Game().Data().D_Dungeons.D_CurrentDungeonType, DT::TheHauntedHouse);

  // The map is not refreshed after this edit, so the selection has to check the save at the moment
  // it is made.
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;
  map->SelectCaves();
  Advance(0.4f);
  EXPECT_EQ(Game().Data().D_Dungeons.D_CurrentDungeonType, DT::TheCaves);
  EXPECT_NE(TopAs<TownPopup>(), nullptr) << "the map hands over to the town";
  // Selecting a dungeon opens the town alone; the entrance waits for the town's start button.
  EXPECT_EQ(Popups().OpenPopups().size(), 1u);
}

TEST_F(TitleScene, TheEntranceShowsTheBossAndThePortalByDepth) {
  // The edge lies between 1 and 2: a portal depth of 1 counts as no portal, and 2 is the first
  // that shows one.
  const std::vector<std::pair<int, bool>> cases = {{0, false}, {1, false}, {2, true}, {17, true}};
  for (const auto& [depth, active] : cases) {
    SCOPED_TRACE("portal depth " + std::to_string(depth));
    Game().Data().D_Dungeons.D_HauntedHouse.D_PortalDepth = depth;
    auto* entrance = dynamic_cast<DungeonEntrancePopup*>(Popups().OpenPopup(PopupsTypes::DungeonEntrancePopup));
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->PortalActive()->ActiveSelf(), active);
    EXPECT_EQ(entrance->PortalInactive()->ActiveSelf(), !active);
    if (active) {
      // The depth text is checked only while the portal is active, since otherwise its label
      // belongs to the hidden half.
      EXPECT_EQ(entrance->PortalDepthLabel()->Text(), std::to_string(depth));
    }
    EXPECT_EQ(entrance->BossNameLabel()->Text(), "The Scarecrow");
    EXPECT_EQ(entrance->BossDepthLabel()->Text(), "Found at depth <size=130%>10</size>\nof The Haunted House");
    EXPECT_EQ(entrance->BossQuoteLabel()->Text(),
              "The door was never locked. Nobody who went in ever needed a key to get out.");
    EXPECT_NE(entrance->BossImage()->GetTexture(), nullptr);
    EXPECT_EQ(entrance->DifficultyMarker()->VisibleSkulls(), 1);
    // Closed and waited out before the next depth, so that the cases do not pile up entrances.
    entrance->CloseAndDestroy();
    Advance(0.4f);
  }
}

TEST_F(TitleScene, CancelClosesTheEntranceAndConfirmEntersOnce) {
  OnTheMap();
  PickManor();
  ASSERT_NE(world_->TapName("CancelButton"), nullptr);
  Advance(0.4f);
  ASSERT_EQ(Popups().OpenPopups().size(), 1u);
  EXPECT_NE(TopAs<TownPopup>(), nullptr) << "cancel goes back to the town";
  ASSERT_NE(world_->TapName("CloseButton"), nullptr);
  Advance(0.4f);
  EXPECT_TRUE(Popups().OpenPopups().empty());

  // A depth other than the first shows, at the end of the test, that the player arrived by the
  // portal.
  Game().Data().D_Dungeons.D_HauntedHouse.D_PortalDepth = 4;
  PickManor();
  auto* entrance = TopAs<DungeonEntrancePopup>();
  ASSERT_NE(entrance, nullptr);
  // Earlier taps have played sounds too; after clearing, the counts below belong to the two
  // confirms alone.
  world_->Sounds().ClearPlays();
  entrance->OnConfirmButtonPressed();
  // Pressed again with no time passing in between, like a double tap in one frame. The second
  // press must start nothing and make no sound, hence the counts of exactly 1.
  entrance->OnConfirmButtonPressed();
  EXPECT_EQ(Plays("StartGame"), 1);
  EXPECT_EQ(Plays("Button"), 1);
  EXPECT_TRUE(MainMenu::Instance()->IsInputBlocked()) << "the curtain covers the title";
  // Time for the curtain to fall and the dungeon scene to replace the title.
  Advance(2.2f);
  EXPECT_EQ(Scene(), "Dungeon");
  EXPECT_EQ(Game().CurrentDepth(), 4) << "the portal stone carries the player down";
}

TEST_F(TitleScene, StoryPagesOpenByDefeatsAndWrapAround) {
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;
  Game().Data().D_Dungeons.D_HauntedHouse.D_Difficulty = 3;
  auto* book = dynamic_cast<StoryPopup*>(Popups().OpenPopup(PopupsTypes::StoryPopup));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->PageCount(), 26);
  EXPECT_EQ(book->OpenPageIndex(), 0);
  // Turning back from page 0 wraps to the last of the 26 pages, index 25, and turning forward from
  // there returns to the cover.
  book->OnPreviousPageButtonPressed();
  EXPECT_EQ(book->OpenPageIndex(), 25);
  book->OnNextPageButtonPressed();
  EXPECT_EQ(book->OpenPageIndex(), 0);
  book->OnNextPageButtonPressed();
  EXPECT_EQ(book->OpenPageIndex(), 1);
  for (int i = 0; i < book->PageCount(); ++i) {
    EXPECT_EQ(book->PageNodeAt(i)->ActiveSelf(), i == 1);
  }

  struct Case {
    DT dungeon;
    int difficulty;
    bool lore;
    bool goTo;
  };
  // With the saved difficulty at 3, difficulties 1 and 2 are beaten and their lore is open, while
  // 3 and 5 stay locked. The way to the dungeon depends on availability alone: the caves offer it
  // as the manor's boss is down, the volcano does not.
  const std::vector<Case> cases = {
      {DT::TheHauntedHouse, 1, true, true},   {DT::TheHauntedHouse, 2, true, true},
      {DT::TheHauntedHouse, 3, false, true},  {DT::TheHauntedHouse, 5, false, true},
      {DT::TheCaves, 1, false, true},         {DT::TheVolcano, 1, false, false},
  };
  for (const Case& c : cases) {
    // Page 0 is the cover, then come five pages per dungeon. The caves have the value 1, so their
    // difficulty 1 is at 1 + 1 * 5 + 0 = 6.
    const int index = 1 + static_cast<int>(c.dungeon) * 5 + (c.difficulty - 1);
    StoryPage* page = book->PageAt(index);
    ASSERT_NE(page, nullptr);
    SCOPED_TRACE(page->Name());
    EXPECT_EQ(page->DungeonType(), c.dungeon);
    EXPECT_EQ(page->PageDifficulty(), c.difficulty);
    EXPECT_EQ(page->LoreUnlocked(), c.lore);
    EXPECT_EQ(page->LoreLocked()->ActiveSelf(), !c.lore);
    EXPECT_EQ(page->DungeonBtn()->ActiveSelf(), c.goTo);
    EXPECT_EQ(page->DungeonLockedLabel()->ActiveSelf(), !c.goTo);
    EXPECT_EQ(page->VisibleSkulls(), c.difficulty);
  }
  // The manor's page for difficulty 3, whose lore is locked above: the boss is named all the same.
  EXPECT_EQ(book->PageAt(1 + 2)->Boss(), "Scarecrow");

  Game().Data().D_Dungeons.D_HauntedHouse.D_StoryCompleted = true;
  book->CloseAndDestroy();
  Advance(0.4f);
  // The book is opened anew after the save was changed. Page 5 is the manor's difficulty 5, which
  // was locked in the cases above.
  book = dynamic_cast<StoryPopup*>(
      Popups().OpenPopup(PopupsTypes::StoryPopup, StoryPageDetails{5, DT::TheHauntedHouse}));
  ASSERT_NE(book, nullptr);
  EXPECT_EQ(book->OpenPageIndex(), 5);
  EXPECT_TRUE(book->PageAt(5)->LoreUnlocked()) << "a completed story opens every page";
}

TEST_F(TitleScene, StoryDetailsPickTheirPageOrTheCover) {
  // Caves at 2 gives 1 + 1 * 5 + 1 = 7, and the abyss at 5 gives 1 + 4 * 5 + 4 = 25, the last
  // page. A difficulty out of range, a value of another type and an empty one all fall back to the
  // cover at 0.
  const std::vector<std::pair<std::any, int>> cases = {
      {StoryPageDetails{2, DT::TheCaves}, 7},
      {StoryPageDetails{5, DT::TheAbyss}, 25},
      {StoryPageDetails{9, DT::TheCaves}, 0},
      {std::string("not details"), 0},
      {std::any{}, 0},
  };
  for (const auto& [extra, index] : cases) {
    auto* book = dynamic_cast<StoryPopup*>(Popups().OpenPopup(PopupsTypes::StoryPopup, extra));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->OpenPageIndex(), index);
    book->CloseAndDestroy();
    Advance(0.4f);
  }
}

TEST_F(TitleScene, GoToSelectsTheDungeonAndOnlyTheTitleSceneOffersIt) {
  OnTheMap();
  Popups().OpenPopup(PopupsTypes::StoryPopup, StoryPageDetails{1, DT::TheHauntedHouse});
  Advance(0.4f);
  ASSERT_NE(world_->TapName("DungeonBtn"), nullptr);
  Advance(0.4f);
  // One dialog, not two: the book has closed itself and the town has opened in its place.
  ASSERT_EQ(Popups().OpenPopups().size(), 1u);
  EXPECT_NE(TopAs<TownPopup>(), nullptr) << "the book closed over the town of the chosen dungeon";
  EXPECT_FALSE(Map::Instance()->AnyFXPlaying());
  ASSERT_NE(world_->TapName("StartGameButton"), nullptr);
  Advance(0.4f);

  // The result is not checked here, because a missed tap would show in the scene check that
  // follows.
  world_->TapName("ConfirmButton");
  Advance(2.2f);
  ASSERT_EQ(Scene(), "Dungeon");
  Advance(3.5f);
  // Loops over a copy of the list, because closing dialogs can change the original during the
  // loop.
  for (BasePopup* open : std::vector<BasePopup*>(Popups().OpenPopups())) open->CloseAndDestroy();
  Advance(0.4f);
  auto* book = dynamic_cast<StoryPopup*>(Popups().OpenPopup(PopupsTypes::StoryPopup));
  ASSERT_NE(book, nullptr);
  // Page 1 is the manor's first, which offered its button on the title scene; on a floor the same
  // page must hide it.
  EXPECT_FALSE(book->PageAt(1)->DungeonBtn()->ActiveSelf());
}

TEST_F(TitleScene, EscapeGoesBackOneStep) {
  // During the introduction the key is ignored, like the buttons.
  Key("Escape");
  EXPECT_TRUE(Popups().OpenPopups().empty());
  OnTheMap();

  struct Step {
    const char* what;
    std::function<void()> arrange;
    std::function<bool()> after;
  };
  // The steps form one chain, each starting from where the last one ended, so their order is part
  // of the test. An empty arrange means the previous step has already set the stage: the entrance
  // closed in the first step leaves the town for the second.
  const std::vector<Step> steps = {
      {"the entrance closes as its cancel would",
       [this] { PickManor(); },
       [this] { return Popups().OpenPopups().size() == 1u && TopAs<TownPopup>() != nullptr; }},
      {"then the town as its back button would", [] {},
       [this] { return Popups().OpenPopups().empty() && MainMenu::Instance()->IsOnMap(); }},
      {"the story book closes as its close button would",
       [this] { Popups().OpenPopup(PopupsTypes::StoryPopup); },
       [this] { return Popups().OpenPopups().empty(); }},
      {"only the topmost of two dialogs closes",
       [this] {
         Popups().OpenPopup(PopupsTypes::StoryPopup);
         Popups().OpenPopup(PopupsTypes::MessagePopup, Message{"T", "B", "", "", {}, {}});
       },
       [this] { return Popups().OpenPopups().size() == 1u && TopAs<StoryPopup>() != nullptr; }},
      {"then the one below", [] {}, [this] { return Popups().OpenPopups().empty(); }},
      {"behind the curtain nothing moves",
       [] { MainMenu::Instance()->EnableInputBlocker(); },
       [] {
         // The blocker is lifted here, after the key was ignored, so that the next step can use
         // the same key to leave the map.
         MainMenu::Instance()->DisableInputBlocker();
         return MainMenu::Instance()->IsOnMap();
       }},
      {"the map slides back to the title", [] {},
       [this] {
         // Key has already waited 0.4 s; this adds a full slide, so the slide is over whatever its
         // length.
         Advance(MainMenu::kSlideSeconds);
         return !MainMenu::Instance()->IsOnMap();
       }},
  };
  for (const Step& step : steps) {
    step.arrange();
    Advance(0.4f);
    // The key comes after the arranged dialogs have had time to open.
    Key("Escape");
    EXPECT_TRUE(step.after()) << step.what;
  }
  // The quit question is checked only in a build that registers the settings dialog.
  if (PopupsManager::HasTemplate(PopupsTypes::SettingsPopup)) {
    Key("Escape");
    auto* question = TopAs<MessagePopup>();
    ASSERT_NE(question, nullptr) << "on the title the back key asks to quit";
    EXPECT_EQ(question->CurrentMessage().Title, "Quit Game");
    // The second Escape must act as the question's cancel, not its confirm, which the quit flag
    // below proves.
    Key("Escape");
    EXPECT_TRUE(Popups().OpenPopups().empty()) << "and again cancels the question";
    EXPECT_FALSE(eng::App::QuitRequested());
  }
}

TEST_F(TitleScene, EscapeOnAFloorOpensTheSettings) {
  if (!PopupsManager::HasTemplate(PopupsTypes::SettingsPopup)) GTEST_SKIP() << "no settings dialog in this build";
  OnTheMap();
  PickManor();
  world_->TapName("ConfirmButton");
  // 2.2 s for the change of scene and 3.5 s for the opening of the floor.
  Advance(2.2f + 3.5f);
  ASSERT_EQ(Scene(), "Dungeon");
  // Dialogs shown on arrival would take the Escape themselves, so they are cleared first. The loop
  // uses a copy, as closing can change the list.
  for (BasePopup* open : std::vector<BasePopup*>(Popups().OpenPopups())) open->CloseAndDestroy();
  Advance(0.4f);
  Key("Escape");
  ASSERT_NE(Top(), nullptr);
  EXPECT_EQ(Top()->Name(), "SettingsPopup");
  Key("Escape");
  EXPECT_TRUE(Popups().OpenPopups().empty());
}

// The whole loop as a player plays it, as session scripts through the game's own script runner
// (every tap by name): title, map, (town,) entrance, a floor, out through the entrance cell, and
// back on the map with the buttons answering at once.
TEST_F(TitleScene, ASessionGoesDownAndComesBackToTheMap) {
  // Runs one script to its end against the live world. A failed ASSERT leaves the lambda and not
  // the test, so the checks on the scene between scripts still matter.
  const auto play = [this](const std::string& text) {
    std::string error;
    auto script = SessionScript::Parse(text, &error);
    ASSERT_TRUE(script.has_value()) << error;
    GameScriptHost host(world_->Loop());
    ScriptRunner runner(std::move(*script), host);
    // Frames are ticked, not drawn: the taps find their elements all the same.
    for (int frame = 0; frame < 60 * 60 && !runner.Finished(); ++frame) {
      // The runner acts before the frame is advanced, so a tap takes effect within that same
      // frame.
      runner.BeforeFrame();
      world_->Advance(1.0f / 60.0f);
    }
    ASSERT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.Failed()) << runner.Error();
  };
  play("wait " + std::to_string(kIntroSeconds + 0.2f) +
       "\n"
       "tap MapButton\n"
       "wait 0.8\n"
       "tap ManorButton\n"
       "wait 0.4\n"
       "tap StartGameButton\n"
       "wait 0.4\n"
       "tap ConfirmButton\n"
       "wait 2.2\n");
  ASSERT_EQ(Scene(), "Dungeon");
  ASSERT_NE(DungeonEngine::Instance(), nullptr);
  // Past the entrance's opening of the board; the first-floor guide is put away.
  play("wait 3.5\n");
  for (BasePopup* open : std::vector<BasePopup*>(Popups().OpenPopups())) open->CloseAndDestroy();
  // The board's cells are named by their index, "00" to "39".
  std::string cell;
  const auto& tiles = DungeonEngine::Instance()->ListOfTiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    // Names are padded to two digits: index 7 becomes "07", index 12 stays "12". The name stays
    // empty if no tile is the entrance.
    if (tiles[i]->TileType() == TileTypes::Entrance) cell = (i < 10 ? "0" : "") + std::to_string(i);
  }
  ASSERT_FALSE(cell.empty());
  // Leaving the floor asks first, so the tap on the cell is followed by a confirm and then by the
  // wait for the scene change.
  play("wait 0.4\n"
       "tap " + cell + "\n"
       "wait 0.4\n"
       "tap ConfirmButton\n"
       "wait 2.3\n");
  ASSERT_EQ(Scene(), "MainMenuDungeon");
  ASSERT_NE(MainMenu::Instance(), nullptr);
  EXPECT_TRUE(MainMenu::Instance()->IsOnMap());
  // Interactions are already allowed on arrival, unlike after a fresh start, where the
  // introduction holds them back.
  EXPECT_TRUE(MainMenu::Instance()->AllowInteractions());
  // Once the curtain has risen, the map answers at once: no introduction in the way.
  play("wait 2.1\n"
       "tap ManorButton\n"
       "wait 0.4\n");
  // Proof that the tap was answered: the wait before it covers the curtain, and a replayed
  // introduction would have swallowed it.
  EXPECT_NE(TopAs<TownPopup>(), nullptr);
}

}  // namespace
