// The floor's display: life, potions, coins, death, tutorials, depth events.

#include "data/DepthEventDataRecord.h"
#include "dungeon/BombTile.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonDifficultyMarker.h"
#include "dungeon/DungeonWorld.h"
#include "ui/menus/TutorialPopup.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/FloorDecor.h"
#include "dungeon/TileElements.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "ui/BackgroundConstructor.h"
#include "ui/FlickeringLight.h"
#include "ui/popups/DeathPopup.h"
#include "ui/popups/DepthEventPopup.h"
#include "ui/popups/MessagePopup.h"

namespace {

// Drives a running dungeon floor through its HUD and checks what the player would see: labels,
// dialogs, overlays, tile marks and scenery. A test first writes to the game data, then starts a
// floor, acts through the HUD or a tile, and moves time on with Advance or Tick before reading the
// nodes back. Timed effects are sampled just before and just after the moment they should change.
// Where a real dialog would get in the way, a recording popup is registered in its place and keeps
// the argument it was opened with. Those registrations live in the popup manager and not in the
// test, so they have to be taken out again.
class CountingPopup : public BasePopup {
 public:
  CountingPopup(std::vector<std::any>* seen) : BasePopup("Counting"), _seen(seen) {}
  // The base class opens first, so the popup counts as open for the manager, and then the argument
  // is stored. One entry per opening means the vector's size is the number of openings and its
  // order is their order.
  void Open(const std::any& extra) override {
    BasePopup::Open(extra);
    _seen->push_back(extra);
  }

 private:
  // Not owned. It points at a vector local to the test, which has to outlive every popup built
  // with it.
  std::vector<std::any>* _seen;
};

// Adds the comparison result as 0 or 1 for each open popup, so two dialogs of one name give 2.
// That lets a test tell "opened once" from "opened twice", which a plain lookup could not.
int OpenOfName(const std::string& name) {
  int n = 0;
  for (BasePopup* p : PopupsManager::Instance()->OpenPopups()) n += p->Name() == name;
  return n;
}

}  // namespace

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class Display : public DungeonWorld {};

TEST_F(Display, ShowsDepthLifeStockAndTheDungeonsMarker) {
  // Coins and the boss flag are written before StartFloor, so the first display of the floor
  // already has to show them without a later refresh.
  Game().Data().D_Player.D_PlayerCoins = 75;
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;  // the caves are open
  StartFloor("TheCaves", 4, std::string(), 3);
  EXPECT_EQ(HUD().DepthLabel()->Text(), "Depth 4");
  EXPECT_EQ(HUD().LifeLabel()->Text(), std::to_string(Game().CurrentPlayerLife()));
  EXPECT_EQ(HUD().PotionLabel()->Text(), std::to_string(Game().Data().D_Player.D_PlayerPotions));
  EXPECT_EQ(HUD().AttackLabel()->Text(), std::to_string(Game().PlayerBonusedAttack()));
  EXPECT_EQ(HUD().DefenseLabel()->Text(), std::to_string(Game().PlayerBonusedDefense()));
  EXPECT_EQ(HUD().CoinsLabel()->Text(), "75");
  // The last argument of StartFloor is the difficulty, 3 here, and the marker has to show that
  // many skulls.
  EXPECT_EQ(HUD().DifficultyMarker()->VisibleSkulls(), 3);
  EXPECT_FALSE(HUD().DepthEventButton()->ActiveSelf());
}

// The cells start at scale 0 and grow one after another. Cell 39 is still at 0 after 1.45 s, and
// by 2.95 s the first, middle and last cells have all reached full size. Tests that need a settled
// board have to wait about that long.
TEST_F(Display, CellsGrowInAfterTheBuild) {
  StartFloor("TheHauntedHouse", 2);
  EXPECT_FLOAT_EQ(TileAt(0)->RT()->Rect().localScale.x, 0.0f);
  Advance(1.45f);
  EXPECT_FLOAT_EQ(TileAt(39)->RT()->Rect().localScale.x, 0.0f);
  Advance(1.5f);
  for (int i : {0, 20, 39}) EXPECT_NEAR(TileAt(i)->RT()->Rect().localScale.x, 1.0f, 0.01f) << i;
}

TEST_F(Display, PotionDoesNothingAtFullLifeAndHealsOtherwise) {
  StartOpenFloor("TheHauntedHouse", 2);
  const int potions = Game().Data().D_Player.D_PlayerPotions;
  ASSERT_GT(potions, 0);
  // At full life the press must not cost a potion, so the stock is compared with the count taken
  // before it.
  HUD().OnPotionButtonPressed();
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, potions);
  Game().RemoveLife(15);
  const int life = Game().CurrentPlayerLife();
  HUD().OnPotionButtonPressed();
  EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, potions - 1);
  // Healing is capped at the base life: with 15 life missing, a potion stronger than 15 fills the
  // bar and the surplus is lost.
  EXPECT_EQ(Game().CurrentPlayerLife(), std::min(life + Game().PotionPower(), Game().Data().D_Player.D_PlayerBaseLife));
  EXPECT_EQ(HUD().PotionLabel()->Text(), std::to_string(potions - 1));
}

// The outcome of a spoiled potion is random, so the test repeats with new seeds until it has met
// both outcomes, for at most 30 rounds. The two final checks fail if one of them did not turn up.
TEST_F(Display, SpoiledPotionStillUsesThePotionAndCanKill) {
  bool sawBad = false, sawGood = false;
  for (int round = 0; round < 30 && !(sawBad && sawGood); ++round) {
    // The seed is set before Boot and the floor start, so the random draws made from there on
    // repeat from run to run.
    set_seed(300u + static_cast<uint32_t>(round));
    Boot({});
    Game().Data().D_Player.D_PlayerPotions = 3;
    StartOpenFloor("TheHauntedHouse", 2, std::string("SpoiledPotions"));
    // Leaves life equal to the potion's power. A bad potion then takes exactly what is left and
    // brings life to 0, while a good one doubles it, so one reading of the life tells the two
    // apart.
    Game().RemoveLife(Game().CurrentPlayerLife() - Game().PotionPower());
    HUD().OnPotionButtonPressed();
    // The potion is spent in both outcomes: 3 before, 2 after.
    EXPECT_EQ(Game().Data().D_Player.D_PlayerPotions, 2);
    if (Game().CurrentPlayerLife() <= 0) {
      sawBad = true;
      EXPECT_EQ(OpenOfName("DeathPopup"), 1);
    } else {
      sawGood = true;
      EXPECT_EQ(Game().CurrentPlayerLife(), 2 * Game().PotionPower());
    }
  }
  EXPECT_TRUE(sawBad);
  EXPECT_TRUE(sawGood);
}

// Covers three ways the coin label can change: a gain of 40 is counted up over time, a gain of 150
// appears at the next tick, and a loss also appears at the next tick.
TEST_F(Display, CoinsCountUpSmallGainsAndJumpLargeOnes) {
  Game().Data().D_Player.D_PlayerCoins = 10;
  StartOpenFloor("TheHauntedHouse", 2);
  ASSERT_EQ(HUD().CoinsLabel()->Text(), "10");
  Game().Data().D_Player.D_PlayerCoins = 50;
  HUD().UpdateDungeonUI();
  Advance(0.2f);
  const int mid = std::stoi(HUD().CoinsLabel()->Text());
  // The count runs from 10 to 50, so its midpoint is 30. The bounds of 20 and 40 prove it is under
  // way without tying the test to an exact frame.
  EXPECT_GT(mid, 20);
  EXPECT_LT(mid, 40);
  // Brings the total to 0.45 s, by which time the count must have landed on the exact amount.
  Advance(0.25f);
  EXPECT_EQ(HUD().CoinsLabel()->Text(), "50");
  Game().Data().D_Player.D_PlayerCoins = 200;
  HUD().UpdateDungeonUI();
  Tick();
  EXPECT_EQ(HUD().CoinsLabel()->Text(), "200");
  // A loss shows at once rather than leaving coins the player no longer has.
  Game().Data().D_Player.D_PlayerCoins = 140;
  HUD().UpdateDungeonUI();
  Tick();
  EXPECT_EQ(HUD().CoinsLabel()->Text(), "140");
}

TEST_F(Display, DeathAtExactlyZeroOpensOneDeathDialogAndClosesTheFight) {
  std::vector<std::any> fights;
  PopupsManager::RegisterTemplate(PopupsTypes::EnemyPopup, [&fights] { return std::make_unique<CountingPopup>(&fights); });
  StartOpenFloor("TheHauntedHouse", 2);
  BasePopup* fight = Popups().OpenPopup(PopupsTypes::EnemyPopup);
  // The HUD keeps its own pointer to the running fight. It is set by hand here because the popup
  // was opened directly, and the HUD must both close that popup and clear the pointer on death.
  HUD().SetOpenEnemyPopup(fight);
  // Leaves exactly 1 life, the last value at which the fight must stay open and no death dialog
  // may appear. The next hit of 1 then lands on 0 with nothing to spare.
  HUD().DamagePlayer(Game().CurrentPlayerLife() - 1, false);
  EXPECT_TRUE(fight->IsOpen());
  EXPECT_EQ(OpenOfName("DeathPopup"), 0);
  HUD().DamagePlayer(1, true);
  EXPECT_EQ(Game().CurrentPlayerLife(), 0);
  EXPECT_FALSE(fight->IsOpen());
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr);
  EXPECT_EQ(OpenOfName("DeathPopup"), 1);
  // The list is in opening order, so the death dialog must come last, on top of whatever else is
  // open.
  EXPECT_EQ(Popups().OpenPopups().back()->Name(), "DeathPopup");
  // The factory captured the local vector by reference, so it has to be gone before the vector is
  // destroyed.
  PopupsManager::UnregisterTemplate(PopupsTypes::EnemyPopup);
}

TEST_F(Display, DamageFlashesTheOverlayAndUpdatesLife) {
  StartOpenFloor("TheHauntedHouse", 2);
  HUD().DamagePlayer(5, false);
  EXPECT_FLOAT_EQ(HUD().LifeLossOverlayOpacity(), 1.0f);
  EXPECT_EQ(HUD().LifeLabel()->Text(), std::to_string(Game().CurrentPlayerLife()));
  Advance(0.6f);
  EXPECT_FLOAT_EQ(HUD().LifeLossOverlayOpacity(), 0.0f);
  // In a fight a critical hit's flash lasts 1.5 s (outside one the life refresh
  // flashes as for any loss).
  HUD().SetOpenEnemyPopup(Popups().OpenPopup(PopupsTypes::MessagePopup, Message{}));
  HUD().DamagePlayer(5, true);
  // An ordinary flash has ended after 0.6 s, as checked above, so an overlay still visible here
  // can be put down to the longer critical flash. Another second makes 1.6 s, past its end.
  Advance(0.6f);
  EXPECT_GT(HUD().LifeLossOverlayOpacity(), 0.0f);
  Advance(1.0f);
  EXPECT_FLOAT_EQ(HUD().LifeLossOverlayOpacity(), 0.0f);
}

// The event hides the number and changes nothing else: 3 damage still takes 3 life, while the
// label stays empty both at the start and after the refresh caused by the hit.
TEST_F(Display, PainFreeHidesTheLifeNumberOnly) {
  StartOpenFloor("TheHauntedHouse", 2, std::string("PainFree"));
  EXPECT_EQ(HUD().LifeLabel()->Text(), "");
  const int life = Game().CurrentPlayerLife();
  HUD().DamagePlayer(3, false);
  EXPECT_EQ(Game().CurrentPlayerLife(), life - 3);
  EXPECT_EQ(HUD().LifeLabel()->Text(), "");
}

// Brackets the one-second delay: nothing at 0.9 s, both pages at 1.1 s. The recording popup stores
// the page it was asked to show, so the order can be checked as well as the number.
TEST_F(Display, TutorialsOpenOnceOneSecondIn) {
  std::vector<std::any> pages;
  PopupsManager::RegisterTemplate(PopupsTypes::TutorialPopup, [&pages] { return std::make_unique<CountingPopup>(&pages); });
  StartFloor("TheHauntedHouse", 2);
  Advance(0.9f);
  EXPECT_TRUE(pages.empty());
  // Marked as seen only when the pages really open.
  EXPECT_FALSE(Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen);
  EXPECT_FALSE(Game().Data().D_Tutorial.D_PortalTutorialSeen);
  Advance(0.2f);
  ASSERT_EQ(pages.size(), 2u);
  // The argument must hold exactly the Pages type, because any_cast throws on any other, even a
  // convertible integer.
  EXPECT_EQ(std::any_cast<TutorialPopup::Pages>(pages[0]), TutorialPopup::Pages::FirstTimeDungeon);
  EXPECT_EQ(std::any_cast<TutorialPopup::Pages>(pages[1]), TutorialPopup::Pages::PortalStone);
  EXPECT_TRUE(Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen);
  EXPECT_TRUE(Game().Data().D_Tutorial.D_PortalTutorialSeen);
  CloseAllPopups();
  pages.clear();
  // The next floor gets three seconds, well past the delay, so an empty list means the seen flags
  // held the tutorials back and not that the test looked too early.
  Game().DescendInDungeon(2, std::nullopt);
  Advance(3.0f);
  EXPECT_TRUE(pages.empty());
  PopupsManager::UnregisterTemplate(PopupsTypes::TutorialPopup);
}

// No factory is registered for the tutorial popup here, so there is nothing to open. The seen flag
// must then stay false, otherwise the player would lose a tutorial that was not shown.
TEST_F(Display, ATutorialWithoutItsDialogOpensNothingAndIsNotUsedUp) {
  StartFloor("TheHauntedHouse", 1);
  Advance(1.1f);
  EXPECT_EQ(OpenOfName("Counting"), 0);
  EXPECT_FALSE(Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen);
}

TEST_F(Display, DepthEventIsAnnouncedAndPausesHazards) {
  Game().Data().D_Player.D_PlayerBaseLife = 200;
  StartFloor("TheHauntedHouse", 3, std::string("EnragedMonsters"), 2);
  EXPECT_TRUE(HUD().DepthEventButton()->ActiveSelf());
  ASSERT_EQ(OpenOfName("DepthEventPopup"), 1);
  // The cast checks that the popup is the real dialog class and gives access to its title and
  // marks, which the base class does not offer.
  auto* popup = dynamic_cast<DepthEventPopup*>(Popups().OpenPopups().front());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TitleLabel()->Text(), Game().DepthEventsManager().CurrentActiveEvent()->TitleEn());
  // This event is a harmful one, so the negative mark alone is shown.
  EXPECT_FALSE(popup->PositiveMark()->ActiveSelf());
  EXPECT_TRUE(popup->NegativeMark()->ActiveSelf());

  // A bomb armed under the event dialog does not count down.
  Advance(3.1f);
  BombTile* bomb = nullptr;
  // Takes a bomb the floor was dealt, if there is one. With several, the last in the list is used,
  // and any would do.
  for (BombTile* b : Engine().ListOfBombTiles()) bomb = b;
  for (std::size_t i = 0; bomb == nullptr && i < Engine().ListOfTiles().size(); ++i) {
    // This floor dealt none: a plain cell becomes one.
    if (Engine().ListOfTiles()[i]->TileType() == TileTypes::Empty) {
      // Replacing a tile creates a new object, so the returned pointer is the one to keep. Once
      // bomb is set, the loop condition ends the search after a single replacement.
      bomb = dynamic_cast<BombTile*>(Engine().ReplaceTile(static_cast<int>(i), TileTypes::Bomb));
    }
  }
  ASSERT_NE(bomb, nullptr);
  // Unlocking comes before revealing, so that a lock on the cell cannot keep the bomb from being
  // armed.
  bomb->ForceUnlock();
  bomb->Reveal();
  Advance(10.0f);
  // Ten seconds went by with the event dialog open, yet the current timer must still equal the
  // full one.
  EXPECT_EQ(bomb->CurrentTimer(), bomb->Timer());
  // The event button opens the dialog again.
  CloseAllPopups();
  TapNode(HUD().DepthEventButton());
  EXPECT_EQ(OpenOfName("DepthEventPopup"), 1);
}

// Using the stone records the present depth, 3, as the portal depth and starts the effect. The
// effect stops while a dialog is open and resumes when it closes, so the closing path has to
// restart it.
TEST_F(Display, PortalStoneEffectPausesUnderDialogs) {
  StartOpenFloor("TheHauntedHouse", 3);
  HUD().ActivatePortalStone();
  EXPECT_EQ(Game().CurrentDungeonData().D_PortalDepth, 3);
  EXPECT_TRUE(HUD().IsStoneEffectPlaying());
  Message m;
  BasePopup* popup = Popups().OpenPopup(PopupsTypes::MessagePopup, m);
  EXPECT_FALSE(HUD().IsStoneEffectPlaying());
  popup->CloseAndDestroy();
  EXPECT_TRUE(HUD().IsStoneEffectPlaying());
}

// The button passes a bool to the scrolls popup telling whether a fight is on. A message popup
// plays the part of the fight, since what counts is that the HUD's fight pointer is set.
TEST_F(Display, ScrollsButtonSaysWhetherAFightIsOpen) {
  std::vector<std::any> seen;
  PopupsManager::RegisterTemplate(PopupsTypes::ScrollsPopup, [&seen] { return std::make_unique<CountingPopup>(&seen); });
  StartOpenFloor("TheHauntedHouse", 2);
  HUD().OnScrollsPopupButtonPressed();
  CloseAllPopups();
  HUD().SetOpenEnemyPopup(Popups().OpenPopup(PopupsTypes::MessagePopup, Message{}));
  HUD().OnScrollsPopupButtonPressed();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(std::any_cast<bool>(seen[0]));
  EXPECT_TRUE(std::any_cast<bool>(seen[1]));
  PopupsManager::UnregisterTemplate(PopupsTypes::ScrollsPopup);
}

TEST_F(Display, TheInputBlockerSwallowsTaps) {
  StartOpenFloor("TheHauntedHouse", 2);
  HUD().EnableInputBlocker();
  eng::Node* settings = HUD().DepthEventButton()->Parent()->FindChild("SettingsButton");
  // The blocker must be the node that is hit even at the centre of a visible button, so the name
  // of the hit node is compared and not just whether something reacted.
  const auto tap = eng::Input::TapDetailed(settings->CanvasCenter());
  ASSERT_NE(tap.hit, nullptr);
  EXPECT_EQ(tap.hit->Name(), "InputBlocker");
  // An open dialog is no way round it: the scene change must not be interrupted.
  EntranceTile::OnMainMenuButtonClick();
  // Gives the dialog time to appear before its confirm button is located and tapped.
  Advance(0.4f);
  auto* message = dynamic_cast<MessagePopup*>(Popups().OpenPopups().back());
  ASSERT_NE(message, nullptr);
  const auto onDialog = eng::Input::TapDetailed(message->ConfirmButton()->CanvasCenter());
  ASSERT_NE(onDialog.hit, nullptr);
  EXPECT_EQ(onDialog.hit->Name(), "InputBlocker");
  HUD().DisableInputBlocker();
  EXPECT_FALSE(HUD().IsInputBlocked());
  // The same point on the same button is used once the blocker is off, which proves the blocker
  // was what caught the earlier tap. This tap does reach the button, so it comes last.
  EXPECT_EQ(eng::Input::TapDetailed(message->ConfirmButton()->CanvasCenter()).hit, message->ConfirmButton());
}

// The top bar keeps every piece in its own place: five skulls stay in sight
// with the event button shown, the skulls sit on a captioned plate, and the
// coin count is set like the depth.
TEST_F(Display, TheTopBarShowsEverySkullBesideTheEventButton) {
  StartFloor("TheHauntedHouse", 3, std::string("Lucky"), 5);
  Advance(0.5f);
  ASSERT_TRUE(HUD().DepthEventButton()->ActiveSelf());
  ASSERT_EQ(HUD().DifficultyMarker()->VisibleSkulls(), 5);
  // Strict comparisons mean that rectangles sharing just an edge do not overlap: if one ends at x
  // = 10 and the next starts at 10, the test 10 < 10 is false.
  const auto overlaps = [](const eng::Rect& a, const eng::Rect& b) {
    return a.Left() < b.x + b.width && b.Left() < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  };
  eng::Node* settings = HUD().Find("SettingsButton");
  ASSERT_NE(settings, nullptr);
  for (eng::Image* skull : HUD().DifficultyMarker()->Skulls()) {
    const eng::Rect r = skull->CanvasRect();
    EXPECT_FALSE(overlaps(r, HUD().DepthEventButton()->CanvasRect())) << skull->Name();
    EXPECT_FALSE(overlaps(r, settings->CanvasRect())) << skull->Name();
    EXPECT_FALSE(overlaps(r, HUD().CoinsLabel()->CanvasRect())) << skull->Name();
    EXPECT_GE(r.x, 0.0f);
    // The canvas is 1080 units wide, so a skull may touch either side but not cross it.
    EXPECT_LE(r.x + r.width, 1080.0f);
  }
  auto* caption = dynamic_cast<eng::Label*>(HUD().Find("DifficultyCaption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->Text(), "Difficulty");
  EXPECT_GE(caption->FontSize(), 36.0f);
  EXPECT_EQ(HUD().CoinsLabel()->FontPath(), HUD().DepthLabel()->FontPath());
  EXPECT_GE(HUD().CoinsLabel()->FontSize(), HUD().DepthLabel()->FontSize());
}

// Lock marks: clear on a locked cell at the edge of the opened area, faint
// deep in the fog; the lock itself is untouched.
TEST_F(Display, LockMarksAreClearOnlyAtTheEdgeOfTheOpenedArea) {
  StartOpenFloor("TheHauntedHouse", 3);
  // An enemy at the edge of the opened area locks the hidden cells around it.
  Tile* foe = nullptr;
  for (int i = 0; i < 40 && foe == nullptr; ++i) {
    const Tile* tile = TileAt(i);
    // Looks for a hidden cell that is neither locked nor a wall, so that an enemy put there can be
    // revealed. The first such cell is taken, and the pointer kept is the one returned by the
    // replacement.
    if (!tile->IsRevealed() && !tile->IsLocked() && tile->TileType() != TileTypes::Wall) {
      foe = Engine().ReplaceTile(i, TileTypes::Enemy);
    }
  }
  ASSERT_NE(foe, nullptr);
  ForceReveal(foe);
  CloseAllPopups();
  Advance(0.1f);
  int clear = 0, faint = 0;
  // Works out from the neighbours whether a cell lies at the edge and compares that with what the
  // tile elements report, so the expected value does not come from the code under test. Revealed
  // cells and walls are skipped.
  auto check = [&](const std::string& when) {
    for (Tile* tile : Engine().ListOfTiles()) {
      if (tile->IsRevealed() || tile->TileType() == TileTypes::Wall) continue;
      bool edge = false;
      for (Tile* n : Engine().GetListOfSurroundingTilesName(tile)) edge = edge || n->IsRevealed();
      ASSERT_NE(tile->Elements(), nullptr);
      EXPECT_EQ(tile->Elements()->LockEmphasised(), edge) << when << " " << tile->RT()->Name();
      EXPECT_FLOAT_EQ(tile->Elements()->LockIcon()->Opacity(),
                      edge ? TileElements::kClearLockOpacity : TileElements::kFaintLockOpacity)
          << when << " " << tile->RT()->Name();
      // Counts locked cells alone, although the emphasis and opacity were checked for unlocked
      // hidden cells too. The conditional yields the counter itself, so the addition goes to clear
      // or to faint.
      if (tile->IsLocked()) (edge ? clear : faint) += 1;
    }
  };
  check("with the enemy");
  // Both counts must be above zero, otherwise the checks in the loop could pass without having met
  // one of the two cases.
  EXPECT_GT(clear, 0) << "the enemy's hidden neighbours";
  EXPECT_GT(faint, 0) << "the cells deep in the fog";

  // The marks follow the opened area as it grows, at the board's sides too
  // (a cell at a row's end does not border the next row's first cell).
  for (const int index : {4, 5, 9, 10, 24, 39}) {
    // With five cells to a row, 4 ends the first row and 5 begins the second. Treating index + 1
    // as a neighbour would wrongly link them, and likewise 9 and 10.
    Tile* tile = TileAt(index);
    // The layout varies and earlier reveals may have opened the cell, so such indexes are passed
    // over.
    if (tile->IsRevealed() || tile->TileType() == TileTypes::Wall) continue;
    ForceReveal(tile);
    CloseAllPopups();
    Advance(0.1f);
    check("after revealing " + tile->RT()->Name());
  }
}

// The attack button wears the sword of the player's attack: a new sword shows
// at the next refresh, and so does the right one after the icon was changed.
TEST_F(Display, TheAttackButtonWearsTheSwordOfTheAttack) {
  StartFloor("TheHauntedHouse", 2);
  // Evaluated anew for each case, after the attack has been set. The icon is then compared by
  // texture identity, so the display has to use the same cached texture and not a copy of the
  // picture.
  auto expected = [this] {
    return dungeon_links::GetTexture(Persistent::SwordTextureName(Game().Data().D_Player.D_PlayerAttack), "Swords");
  };
  // The repeated 3 covers a refresh with nothing changed. The second 12 has the icon cleared while
  // the attack stays the same, so a refresh that compared attacks alone would leave it blank.
  const struct {
    int attack;
    bool iconChangedMeanwhile;
  } cases[] = {{3, false}, {3, false}, {12, false}, {12, true}, {3, true}, {40, false}};
  for (const auto& c : cases) {
    Game().Data().D_Player.D_PlayerAttack = c.attack;
    if (c.iconChangedMeanwhile) HUD().SwordIcon()->SetTexture(std::shared_ptr<eng::Texture>());
    HUD().UpdateDungeonUI();
    // Without this, a missing texture would equal a cleared icon and the comparison would pass
    // with both null.
    ASSERT_NE(expected(), nullptr) << c.attack;
    EXPECT_EQ(HUD().SwordIcon()->GetTexture(), expected()) << c.attack << (c.iconChangedMeanwhile ? " changed" : "");
  }
}

// A cell's extras are made when first shown, in whatever order play asks for
// them; each must still land at its own place in the drawing order (an effect
// under the lock, the countdown over it, the name on top), and a lookup finds it.
TEST_F(Display, CellExtrasKeepTheirDrawingOrderWhateverOrderTheyAreMadeIn) {
  StartFloor("TheHauntedHouse", 2);
  using Show = std::function<void(TileElements&)>;
  // The position in this list is the number used in the orders below, and the name is the child
  // that the call must create.
  const std::vector<std::pair<const char*, Show>> shows = {
      {"Aura", [](TileElements& e) { e.PlayTreasureAura(); }},
      {"FogDissipation", [](TileElements& e) { e.PlayFogDissipation(); }},
      {"TreasurePickup", [](TileElements& e) { e.PlayTreasurePickup(); }},
      {"Explosion", [](TileElements& e) { e.PlayExplosion(); }},
      {"Ice", [](TileElements& e) { e.PlayIce(); }},
      {"Vampirism", [](TileElements& e) { e.PlayVampirism(); }},
      {"ToxicGas", [](TileElements& e) { e.PlayToxicGas(); }},
      {"Countdown", [](TileElements& e) { e.ShowCountdown(3, eng::Color::White()); }},
      {"MaxItems", [](TileElements& e) { e.SetMaxItemsLabelVisibility(true); }},
      {"FloatingFeedback", [](TileElements& e) { e.ShowFloatingText("+5"); }},
      {"NameLabel", [](TileElements& e) { e.ShowName("07"); }},
  };
  // Eleven calls lead to thirteen names: the lock is there from the start, and showing the
  // countdown adds its plate as well. Later children are drawn over earlier ones.
  const std::vector<std::string> drawingOrder = {"Aura",           "FogDissipation", "TreasurePickup", "Explosion",
                                                 "Ice",            "Vampirism",      "ToxicGas",       "Lock",
                                                 "CountdownPlate", "Countdown",      "MaxItems",       "FloatingFeedback",
                                                 "NameLabel"};
  auto childNames = [](const TileElements& e) {
    std::vector<std::string> names;
    for (const auto& child : e.Children()) names.push_back(child->Name());
    return names;
  };
  const struct {
    const char* what;
    std::vector<int> order;
  } cases[] = {
      {"in drawing order", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"backwards", {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
      {"mixed", {7, 0, 10, 3, 8, 1, 6, 9, 2, 5, 4}},
  };
  int cell = 0;
  for (const auto& c : cases) {
    // Each order gets a fresh cell, since extras made on a used one would stay and hide a wrong
    // insertion. In the mixed order, the countdown comes first and gives Lock, CountdownPlate,
    // Countdown; the aura asked for next must then go in front of Lock, not at the end.
    TileElements* elements = TileAt(cell++)->Elements();
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(childNames(*elements), std::vector<std::string>{"Lock"}) << "nothing shown yet";
    for (int i : c.order) {
      shows[static_cast<std::size_t>(i)].second(*elements);
      EXPECT_NE(elements->Find(shows[static_cast<std::size_t>(i)].first), nullptr) << c.what;
    }
    EXPECT_EQ(childNames(*elements), drawingOrder) << c.what;
    // The extras made afterwards must not disturb those already showing: the countdown keeps its
    // text, and the label and the gas stay on.
    EXPECT_EQ(elements->CountdownLabel()->Text(), "3") << c.what;
    EXPECT_TRUE(elements->IsMaxItemsLabelVisible()) << c.what;
    EXPECT_TRUE(elements->IsToxicGasPlaying()) << c.what;
  }
}

// Every floor is dressed in its own dungeon's scenery, and none of it ever
// takes a tap meant for the board.
TEST_F(Display, EveryFloorIsDressedAndTheSceneryTakesNoTap) {
  // Beating a dungeon's boss opens the next one, so these four flags are needed before a floor in
  // TheAbyss can be started.
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Caves.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Volcano.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Prisons.D_BossKilled = true;
  for (const char* dungeon : {"TheHauntedHouse", "TheAbyss"}) {
    SCOPED_TRACE(dungeon);
    StartOpenFloor(dungeon, 2);
    FloorDecor* decor = HUD().Decor();
    ASSERT_NE(decor, nullptr);
    eng::Node* container = HUD().Find(BackgroundConstructor::kContainerName);
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->ChildCount(), static_cast<size_t>(FloorDecor::kDecorations));
    for (size_t i = 0; i < container->ChildCount(); ++i) {
      auto* picture = dynamic_cast<eng::Image*>(container->Child(i));
      ASSERT_NE(picture, nullptr);
      ASSERT_NE(picture->GetTexture(), nullptr);
      // The dungeon's name must be part of the texture's name, so scenery left from the first
      // dungeon in the loop would be caught in the second.
      EXPECT_NE(picture->GetTexture()->Name().find(dungeon), std::string::npos) << picture->GetTexture()->Name();
    }
    ASSERT_EQ(decor->TorchLights().size(), static_cast<size_t>(FloorDecor::kTorches));
    if (std::string(dungeon) == "TheAbyss") {
      // Dressed again (a new look for the same floor): the scenery starts over, nothing doubles.
      decor->Dress(Dungeons::DungeonType::TheAbyss, *HUD().Find("WispLayer"));
      Advance(1.0f / 60.0f);
      // Looked up again because dressing starts the scenery over, so the pointer fetched earlier
      // may no longer be the current container.
      eng::Node* again = HUD().Find(BackgroundConstructor::kContainerName);
      ASSERT_NE(again, nullptr);
      EXPECT_EQ(again->ChildCount(), static_cast<size_t>(FloorDecor::kDecorations));
      EXPECT_EQ(HUD().Find("WispLayer")->ChildCount(), static_cast<size_t>(FloorDecor::kWisps));
    }
    for (FlickeringLight* light : decor->TorchLights()) EXPECT_TRUE(light->IsFlickering());
    // Positions are copied after any second dressing, so the indexes match the wisps that exist
    // now. Two seconds later not one may be exactly where it was.
    std::vector<eng::Vec2> before;
    for (eng::Image* wisp : decor->Wisps()) before.push_back(wisp->Rect().anchoredPosition);
    Advance(2.0f);
    for (size_t w = 0; w < decor->Wisps().size(); ++w) {
      EXPECT_FALSE(decor->Wisps()[w]->Rect().anchoredPosition == before[w]) << "wisp " << w << " drifts";
    }
    // A tap anywhere on a cell still lands on the cell, wherever the wisps float.
    for (Tile* tile : Engine().ListOfTiles()) {
      const eng::Rect r = tile->TileButton()->CanvasRect();
      // Tries the centre of the cell and a point 12 units in from its corner, so scenery that
      // covers just the rim of a cell is noticed too.
      for (eng::Vec2 p : {eng::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f}, eng::Vec2{r.x + 12.0f, r.y + 12.0f}}) {
        EXPECT_EQ(eng::Input::Raycast(p), tile->TileButton()) << tile->RT()->Name();
      }
    }
  }
}
