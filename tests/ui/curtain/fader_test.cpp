// The curtain that hides every change of scene, driven by the game-state
// service through the real title and dungeon scenes.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "data/ModelManager.h"
#include "data/RecordsHelper.h"
#include "data/TipsDataRecord.h"
#include "dungeon/DungeonEntry.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonScene.h"
#include "engine/core/App.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "town/TownPopup.h"
#include "ui/curtain/Fader.h"
#include "ui/title/MainMenu.h"
#include "ui/title/Map.h"
#include "ui/title/TitleScene.h"

namespace {
// Drives the curtain through real scene changes in a headless world and checks its opacity, texts,
// turning logo and hold on input. Boot builds the world, the service and the curtain, then loads
// the title. A change raises the curtain in one second, loads the next scene after two and then
// lowers it for two more. UntilSceneChanges stops at the load, so times advanced afterwards count
// from the start of the lowering. Other tests call FadeOut and FadeIn directly to reach overlaps,
// a paused game and unusual tip tables.
constexpr float kFrame = 1.0f / 60.0f;
}

// Each test starts on the title scene with a fresh service and curtain. Tests that need several
// runs call Boot again themselves.
class CurtainTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot({}); }

  void TearDown() override {
    // The world goes first, while the service and the tables its objects may use still exist. The
    // static state is cleared after it so nothing passes to the next test.
    world_.reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
  }

  // The game as the program starts it: the service and the curtain in the kept
  // root, then the title scene.
  void Boot(HeadlessWorld::Options options) {
    // Without this reset, the assignment below would build the new world while the old one was
    // still alive.
    world_.reset();
    world_ = std::make_unique<HeadlessWorld>(options);
    Persistent::ResetForTests();
    // The links are emptied before InstallLinks fills them; clearing them later would cut the
    // service off from the curtain.
    Persistent::links() = {};
    ModelManager::Reset();
    // Both scenes have to be known by name before LoadScene below or a later change asks for them.
    RegisterDungeonScene();
    RegisterTitleScene();
    auto& scenes = eng::SceneManager::Instance();
    scenes.PersistentRoot().AddChild<Persistent>();
    fader_ = scenes.PersistentRoot().AddChild<Fader>();
    Fader::InstallLinks();
    // The title loads last, so the service and the curtain already exist when its objects start.
    ASSERT_TRUE(world_->LoadScene("MainMenuDungeon"));
  }

  Persistent& Game() { return *Persistent::Instance(); }
  std::string Scene() const { return eng::SceneManager::Instance().CurrentName(); }
  void Advance(float seconds) { world_->Advance(seconds); }
  // Lets the running scene change reach its load (the service waits 2 s).
  void UntilSceneChanges() {
    // Ticks one frame at a time and stops on the frame of the load, so callers can time what
    // follows from there. The cap of 600 frames is 10 s, well beyond the 2 s wait; a count of 0
    // means that no load came.
    int loads = 0;
    const auto counting =
        eng::Subscription::To(eng::SceneManager::Instance().SceneLoaded, [&loads](const std::string&) { ++loads; });
    for (int i = 0; i < 600 && loads == 0; ++i) eng::World::Tick(kFrame);
    ASSERT_EQ(loads, 1);
  }
  void EnterFloor(int depth) {
    // An empty string means that the command line was accepted; otherwise the text is the error
    // and the assertion prints it.
    ASSERT_EQ(DungeonEntry::StartFromCommandLine("TheHauntedHouse:" + std::to_string(depth)), "");
    UntilSceneChanges();
    ASSERT_EQ(Scene(), "Dungeon");
    // Slightly more than the 2 s lowering, so callers start on an uncovered floor.
    Advance(2.1f);
    ASSERT_NE(Fader::Instance(), nullptr);
    ASSERT_FALSE(Fader::Instance()->IsShown());
  }
  static std::set<std::string> AllTipTexts() {
    std::set<std::string> texts;
    for (const TipsDataRecord* tip : RecordsHelper::GetAllTips()) {
      // Entries without a record are null and skipped; equal texts fall together in the set.
      if (tip) texts.insert(tip->TipEn());
    }
    return texts;
  }

  std::unique_ptr<HeadlessWorld> world_;
  // Not owned here: the kept root holds the curtain. Each Boot replaces the pointer.
  Fader* fader_ = nullptr;
};

TEST_F(CurtainTest, EnteringCoversTheTitleThenUncoversTheFloor) {
  // The tap on the manor opens the town, so its template must be there before that.
  TownPopup::RegisterTemplate();
  EXPECT_EQ(Fader::Instance(), fader_);
  Advance(2.1f);  // the first scene's own lowering of a curtain that was never up
  EXPECT_FALSE(fader_->IsShown());
  EXPECT_EQ(fader_->Background()->Opacity(), 0.0f);
  EXPECT_EQ(fader_->Logo()->Opacity(), 0.0f);

  ASSERT_NE(MainMenu::Instance(), nullptr);
  MainMenu::Instance()->Init(true);
  eng::Button* manor = Map::Instance()->DungeonButton(Dungeons::DungeonType::TheHauntedHouse);
  // Hidden, the curtain takes no taps.
  EXPECT_EQ(world_->Tap(manor), manor);
  Advance(0.4f);
  ASSERT_NE(world_->TapName("StartGameButton"), nullptr) << "the town's way down";
  Advance(0.4f);
  world_->Log().Clear();
  ASSERT_NE(world_->TapName("ConfirmButton"), nullptr);

  // The load waits 2 s, so the title is still the current scene while the curtain rises over it.
  ASSERT_EQ(Scene(), "MainMenuDungeon");
  EXPECT_TRUE(world_->Log().Contains("FadeOutFromScene..."));
  EXPECT_TRUE(fader_->IsShown());
  EXPECT_EQ(fader_->Parent()->Children().back().get(), fader_) << "drawn above everything kept";
  EXPECT_EQ(fader_->DepthLabel()->Text(), "Depth <size=150%>1</size>");
  // The tip is drawn anew each time, so only its membership in the table can be checked.
  EXPECT_EQ(AllTipTexts().count(fader_->TipLabel()->Text()), 1u) << fader_->TipLabel()->Text();
  EXPECT_TRUE(fader_->Rotator().IsActive());

  EXPECT_TRUE(MainMenu::Instance()->IsInputBlocked());
  Advance(0.5f);
  // Half way through the one-second rise; the wide bounds leave the shape of the fade open.
  EXPECT_GT(fader_->Background()->Opacity(), 0.1f);
  EXPECT_LT(fader_->Background()->Opacity(), 1.0f);
  EXPECT_NE(world_->Tap(manor), manor) << "a tap on the title under the curtain is swallowed";
  Advance(0.55f);
  EXPECT_FLOAT_EQ(fader_->Background()->Opacity(), 1.0f);
  EXPECT_FLOAT_EQ(fader_->Logo()->Opacity(), 1.0f);
  // 0.5 s + 0.55 s = 1.05 s of turning at 120 degrees per second gives 126.
  EXPECT_NEAR(fader_->Logo()->Rect().rotation, 126.0f, 3.0f) << "a third of a turn per second";

  world_->Log().Clear();
  UntilSceneChanges();
  EXPECT_EQ(Scene(), "Dungeon");
  EXPECT_TRUE(world_->Log().Contains("FadeIntoScene..."));
  ASSERT_NE(DungeonHUD::Instance(), nullptr);
  // The floor accepts input as soon as it is loaded, even though the curtain is still lowering.
  EXPECT_FALSE(DungeonHUD::Instance()->IsInputBlocked());

  // Fully hidden 2 s after the fade into the floor began, not before.
  Advance(1.95f);
  EXPECT_TRUE(fader_->IsShown());
  EXPECT_TRUE(fader_->Rotator().IsActive());
  Advance(0.1f);
  EXPECT_FALSE(fader_->IsShown());
  EXPECT_FALSE(fader_->Rotator().IsActive()) << "the logo stops when the background is gone";
  EXPECT_EQ(fader_->Background()->Opacity(), 0.0f);
  EXPECT_EQ(fader_->Logo()->Opacity(), 0.0f);
}

TEST_F(CurtainTest, FromTheFloorTheDisplayIsBlockedAndTheLineSaysWhereTo) {
  struct Case {
    const char* what;
    // The service is passed in as an argument because each case boots a new one after this table
    // is built.
    std::function<void(Persistent&)> leave;
    const char* text;
    const char* plain;
    const char* arrives;
  };
  const Case cases[] = {
      {"descending from depth 4", [](Persistent& p) { p.DescendInDungeon(0); }, "Depth <size=150%>5</size>", "Depth 5",
       "Dungeon"},
      {"leaving the dungeon", [](Persistent& p) { p.ExitDungeon(); }, "Back to Town", "Back to Town",
       "MainMenuDungeon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boot({});
    EnterFloor(4);
    DungeonHUD* hud = DungeonHUD::Instance();
    ASSERT_NE(hud, nullptr);
    EXPECT_FALSE(hud->IsInputBlocked());

    c.leave(Game());
    // No time has passed since the call: input is blocked at once, not when the curtain is fully
    // up.
    EXPECT_TRUE(hud->IsInputBlocked());
    EXPECT_EQ(fader_->DepthLabel()->Text(), c.text);
    // PlainText drops the size tags that Text keeps.
    EXPECT_EQ(fader_->DepthLabel()->PlainText(), c.plain);
    UntilSceneChanges();
    EXPECT_EQ(Scene(), c.arrives);
    // The conversion to std::string makes this compare characters; two plain pointers would be
    // compared by address.
    if (c.arrives == std::string("Dungeon")) {
      ASSERT_NE(DungeonHUD::Instance(), nullptr);
      EXPECT_FALSE(DungeonHUD::Instance()->IsInputBlocked());
    } else {
      ASSERT_NE(MainMenu::Instance(), nullptr);
      EXPECT_FALSE(MainMenu::Instance()->IsInputBlocked());
    }
    Advance(2.05f);
    EXPECT_FALSE(fader_->IsShown());
  }
}

TEST_F(CurtainTest, ALaterCurtainRemovesItselfAndTheFirstKeepsWorking) {
  // A run whose first curtain comes with a scene: it moves to the kept objects.
  fader_->Destroy();
  fader_ = nullptr;
  // The destruction is completed by a tick; only then is the place of the curtain free for
  // another.
  eng::World::Tick(kFrame);
  ASSERT_EQ(Fader::Instance(), nullptr);
  // Added to the scene's root on purpose: the curtain has to move itself to the kept root, or the
  // next scene change would take it away.
  auto* first = world_->Root().AddChild<Fader>();
  EXPECT_EQ(Fader::Instance(), first);
  EXPECT_EQ(first->Parent(), &eng::SceneManager::Instance().PersistentRoot());

  auto* second = world_->Root().AddChild<Fader>();
  // Read before the next tick, while the rejected curtain can still be asked; the pointer is not
  // used after it.
  EXPECT_TRUE(second->IsDestroyed());
  EXPECT_FALSE(second->IsShown());
  EXPECT_EQ(Fader::Instance(), first);
  eng::World::Tick(kFrame);
  EXPECT_EQ(Fader::Instance(), first);

  EnterFloor(2);
  EXPECT_EQ(Fader::Instance(), first) << "kept across the scene change";
  Game().ExitDungeon();
  // InstallLinks was not called again, so the links have to reach the curtain now in place, not
  // the one destroyed above.
  EXPECT_TRUE(first->IsShown());
  EXPECT_EQ(first->DepthLabel()->Text(), "Back to Town");
  UntilSceneChanges();
  Advance(2.05f);
  EXPECT_FALSE(first->IsShown());
  EXPECT_EQ(eng::SceneManager::Instance().PersistentRoot().FindAll("Fader").size(), 1u);
}

TEST_F(CurtainTest, TipsAreDrawnFromTheWholeTable) {
  const std::set<std::string> all = AllTipTexts();
  // Guards the comparison at the end: two empty sets would also be equal.
  ASSERT_GT(all.size(), 10u);
  std::set<std::string> seen;
  // Enough draws to meet every tip. With 20 equally likely tips, a given one would be missed with
  // a chance of 0.95 to the power of 400, about one in a billion.
  for (int i = 0; i < 400; ++i) {
    fader_->FadeOut(Persistent::Scenes::MainMenuDungeon, 1.0f);
    seen.insert(fader_->TipLabel()->Text());
  }
  EXPECT_EQ(seen, all) << "every tip, the first and the last included, and nothing else";
}

TEST_F(CurtainTest, TablesWithFewOrNoTipsNeverBreakTheCurtain) {
  struct Case {
    const char* what;
    const char* table;
    const char* shown;
    bool logged;
  };
  const Case cases[] = {
      {"only the last tip", "Identifier,TipEn\nTip_21,Mind the gas.\n", "Mind the gas.", false},
      {"no tips at all", "Identifier,TipEn\n", "", true},
  };
  // The process number keeps test runs going on at the same time out of each other's tables.
  const auto assets = world_->DataFolder() / ("assets-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(assets / "data");
    // The temporary stream closes at the end of this statement, so the table is complete on disk
    // before it is read. The second case overwrites the first one's file.
    std::ofstream(assets / "data" / "TipsData.csv") << c.table;
    eng::App::SetAssetsFolder(assets.string());
    // Drops the tables already loaded; without it the curtain would go on drawing from the earlier
    // ones.
    ModelManager::Reset();
    world_->Log().Clear();
    // Repeated because one lucky draw could hit the only tip there is.
    for (int i = 0; i < 5; ++i) {
      fader_->FadeOut(Persistent::Scenes::Dungeon, 1.0f);
      EXPECT_EQ(fader_->TipLabel()->Text(), c.shown);
    }
    EXPECT_EQ(world_->Log().Contains("holds no tip", eng::LogLevel::Error), c.logged);
    EXPECT_TRUE(fader_->IsShown());
  }
}

TEST_F(CurtainTest, FadesRunOnRealTimeWhileTheGameIsPaused) {
  // At scale 0 game time stands still, so any fade or turn that counted it would stay at its
  // start.
  eng::Time::SetTimeScale(0.0f);
  fader_->FadeOut(Persistent::Scenes::Dungeon, 1.0f);
  Advance(1.05f);
  EXPECT_FLOAT_EQ(fader_->Background()->Opacity(), 1.0f);
  EXPECT_GT(fader_->Logo()->Rect().rotation, 100.0f);
  fader_->FadeIn(2.0f);
  Advance(2.05f);
  EXPECT_FALSE(fader_->IsShown());
  EXPECT_EQ(fader_->Background()->Opacity(), 0.0f);
  // The scale is global. The checks above are all EXPECT, so this line is reached even when one of
  // them fails.
  eng::Time::SetTimeScale(1.0f);
}

TEST_F(CurtainTest, RaisingAgainWhileLoweringKeepsTheCurtainUp) {
  // Back on the title, a player may pick a dungeon before the curtain is gone:
  // the hide still pending from the lowering must not drop the new curtain.
  fader_->FadeOut(Persistent::Scenes::MainMenuDungeon, 1.0f);
  Advance(1.05f);
  // Lowering starts at 1.05 s and would hide the curtain at 3.05 s. The new raise comes at 2.05 s,
  // and the checks at 3.10 s and 5.10 s both lie after that pending hide.
  fader_->FadeIn(2.0f);
  Advance(1.0f);
  fader_->FadeOut(Persistent::Scenes::Dungeon, 1.0f);
  Advance(1.05f);
  EXPECT_FLOAT_EQ(fader_->Background()->Opacity(), 1.0f);
  EXPECT_FLOAT_EQ(fader_->Logo()->Opacity(), 1.0f);
  Advance(2.0f);
  EXPECT_TRUE(fader_->IsShown());
  EXPECT_TRUE(MainMenu::Instance()->IsInputBlocked());
  EXPECT_TRUE(fader_->Rotator().IsActive()) << "the turn is not stopped by the earlier lowering";
  EXPECT_FLOAT_EQ(fader_->Background()->Opacity(), 1.0f);

  // Raising twice keeps one turn going, not two stacked.
  const float before = fader_->Logo()->Rect().rotation;
  fader_->FadeOut(Persistent::Scenes::Dungeon, 1.0f);
  Advance(1.0f);
  // One second of a single turn adds 120 degrees; two stacked turns would add 240.
  EXPECT_NEAR(fader_->Logo()->Rect().rotation - before, 120.0f, 3.0f);
}

TEST_F(CurtainTest, CoversTheWholeScreenOnlyWhileUp) {
  auto& platform = world_->Platform();
  const int corners[][2] = {{4, 4}, {535, 4}, {4, 955}, {535, 955}};
  const uint32_t curtain = 0x0d0a14ff;
  // Compares red, green and blue and skips the lowest byte, the alpha. Each channel may differ by
  // 3: 0x0d against 0x10 passes, against 0x11 it does not.
  auto near = [](uint32_t a, uint32_t b) {
    for (int shift = 8; shift < 32; shift += 8) {
      if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) > 3) return false;
    }
    return true;
  };
  const char* dir = std::getenv("GH_SHOTS_DIR");
  const auto shots = dir ? std::filesystem::path(dir) : world_->DataFolder();
  // Time passes undrawn; only the frames looked at are drawn.
  Advance(2.1f);
  // PixelAt reads the last drawn picture, so one frame is drawn after the undrawn time.
  world_->Frames(1);
  for (const auto& p : corners) EXPECT_FALSE(near(platform.PixelAt(p[0], p[1]), curtain)) << "hidden at first";

  Persistent::Instance()->EnterDungeon(Persistent::Scenes::Dungeon);
  Advance(0.5f);
  EXPECT_TRUE(world_->Screenshot((shots / "curtain_rising.png").string()));
  // 0.5 s + 0.6 s = 1.1 s, just past the one-second rise and still before the load at 2 s.
  Advance(0.6f);
  world_->Frames(1);
  EXPECT_TRUE(world_->Screenshot((shots / "curtain_up.png").string()));
  for (const auto& p : corners) EXPECT_TRUE(near(platform.PixelAt(p[0], p[1]), curtain)) << p[0] << "," << p[1];

  UntilSceneChanges();
  world_->Frames(1);
  for (const auto& p : corners) EXPECT_TRUE(near(platform.PixelAt(p[0], p[1]), curtain)) << "over the floor's bars";
  Advance(1.0f);
  EXPECT_TRUE(world_->Screenshot((shots / "curtain_lowering.png").string()));
  // 1.0 s + 1.1 s = 2.1 s after the load, just past the end of the lowering.
  Advance(1.1f);
  world_->Frames(1);
  for (const auto& p : corners) EXPECT_FALSE(near(platform.PixelAt(p[0], p[1]), curtain)) << "gone from the floor";
}
