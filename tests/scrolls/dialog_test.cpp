// The scrolls dialog on the board and in a fight: what it shows, what it lets
// the player choose, and when a cast goes through.

#include "ScrollsWorld.h"
#include "ui/menus/TutorialPopup.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Counts the tutorial pages asked for.
struct TutorialProbe : BasePopup {
  // The page list belongs to the test; the probe only appends to it through the pointer.
  explicit TutorialProbe(std::vector<int>* pages) : BasePopup("TutorialPopup"), pages_(pages) {}
  // An opening whose extra holds no tutorial page still opens the dialog but records nothing.
  void Open(const std::any& extra) override {
    BasePopup::Open(extra);
    if (const auto* page = ExtraAs<TutorialPopup::Pages>(extra)) pages_->push_back(static_cast<int>(*page));
  }
  std::vector<int>* pages_;
};

// Pictures go to the folder in GH_SHOT_DIR, or to the system's temporary folder when it is unset,
// and the folder is created if needed. The name "board" gives scrolls_board.png.
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("GH_SHOT_DIR");
  const std::filesystem::path folder = dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(folder);
  return (folder / ("scrolls_" + name + ".png")).string();
}
}  // namespace

// Fixture for the dialog tests. A test that calls Boot again must repeat Wire and the tutorial
// flag, since SetUp runs just once, before the test body.
class ScrollsDialog : public ScrollsWorld {
 protected:
  void SetUp() override {
    ScrollsWorld::SetUp();
    // Tutorial seen, so no tutorial dialog gets in the way unless a test asks.
    Game().Data().D_Tutorial.D_ScrollsTutorialSeen = true;
  }
};

// Follows one kind with no scrolls and one with two through the same taps, so the difference in
// look and in selection comes from the count alone.
TEST_F(ScrollsDialog, OpensWithNothingSelectedAndOnlyHeldKindsCanBeChosen) {
  StartFloor();
  Give(ScrollDataIdentifier::Healing, 2);
  ClearSounds();
  ScrollsPopup* popup = OpenScrolls();
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(popup->OpenInCombat());
  EXPECT_EQ(Plays(AudioEngine::Clips::ScrollPopupOpen), 1);
  EXPECT_EQ(popup->ScrollTitleLabel()->Text(), "");
  EXPECT_EQ(Description(popup), "Select a Scroll");
  EXPECT_TRUE(popup->CastScrollButton()->ActiveSelf());
  EXPECT_FALSE(popup->MagicBlockedMessage()->ActiveSelf());
  Advance(0.4f);

  ScrollButton* empty = popup->ButtonFor(ScrollDataIdentifier::Fire);
  ScrollButton* held = popup->ButtonFor(ScrollDataIdentifier::Healing);
  EXPECT_EQ(empty->CountLabel()->Text(), "0");
  EXPECT_EQ(held->CountLabel()->Text(), "2");
  EXPECT_FLOAT_EQ(empty->ScrollImage()->Opacity(), 0.5f);
  EXPECT_FLOAT_EQ(held->ScrollImage()->Opacity(), 1.0f);

  // Tapping a kind with a count of 0 must change neither the button nor the selection kept by the
  // scrolls service; both are checked because a cast depends on more than the frame shown.
  World().Tap(empty);
  EXPECT_FALSE(empty->IsSelected());
  EXPECT_EQ(Scrolls().SelectedScroll(), ScrollDataIdentifier::None);
  EXPECT_TRUE(empty->UnselectedFrame()->ActiveSelf());

  World().Tap(held);
  EXPECT_TRUE(held->IsSelected());
  EXPECT_TRUE(held->SelectedFrame()->ActiveSelf());
  EXPECT_FALSE(held->UnselectedFrame()->ActiveSelf());
  EXPECT_TRUE(held->ScrollSelectFX()->IsPlaying());
  const ScrollDataRecord* healing = GetRecord(ScrollDataIdentifier::Healing);
  // Outside a fight the texts come from the record's normal name and description; the next test
  // expects the combat description instead.
  EXPECT_EQ(popup->ScrollTitleLabel()->Text(), healing->NormalNameEn());
  EXPECT_EQ(Description(popup), healing->NormalDescriptionEn());
}

TEST_F(ScrollsDialog, ChoosingAnotherScrollUnselectsTheFirstAndAFightShowsTheFightText) {
  StartFloor(2);
  Give(ScrollDataIdentifier::Ice, 1);
  Give(ScrollDataIdentifier::Gold, 1);
  EnemyPopup* fight = OpenPlayerFight(Enemy());
  ASSERT_NE(fight, nullptr);
  // Goes through the fight's own button. The scrolls dialog opens on top of the fight, which stays
  // open, so it is the last one in the list.
  World().TapName("ScrollsButton");
  auto* popup = dynamic_cast<ScrollsPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->OpenInCombat());
  Advance(0.4f);
  World().Tap(popup->ButtonFor(ScrollDataIdentifier::Ice));
  // Nothing unselects Ice by hand: choosing Gold has to clear its frame and stop its effect.
  World().Tap(popup->ButtonFor(ScrollDataIdentifier::Gold));
  EXPECT_FALSE(popup->ButtonFor(ScrollDataIdentifier::Ice)->IsSelected());
  EXPECT_TRUE(popup->ButtonFor(ScrollDataIdentifier::Ice)->UnselectedFrame()->ActiveSelf());
  EXPECT_FALSE(popup->ButtonFor(ScrollDataIdentifier::Ice)->ScrollSelectFX()->IsPlaying());
  EXPECT_TRUE(popup->ButtonFor(ScrollDataIdentifier::Gold)->IsSelected());
  EXPECT_EQ(Description(popup), GetRecord(ScrollDataIdentifier::Gold)->CombatDescriptionEn());
}

// The cast button needs both a held scroll and a floor without the blackout, while the notice
// depends on the blackout alone. With MagicBlackout and 0 scrolls the button is hidden and the
// notice still shows.
TEST_F(ScrollsDialog, TheCastButtonNeedsAScrollAndMagicBlackoutHidesItBehindANotice) {
  struct Case {
    const char* event;
    int scrolls;
    bool castShown;
    bool notice;
  };
  for (const Case c : {Case{"", 0, false, false}, Case{"", 1, true, false}, Case{"MagicBlackout", 1, false, true},
                       Case{"MagicBlackout", 0, false, true}}) {
    SCOPED_TRACE(std::string(c.event) + " with " + std::to_string(c.scrolls) + " scrolls");
    // Each case boots afresh, so no floor event or scroll count carries over from the case before.
    Boot({});
    Wire();
    Game().Data().D_Tutorial.D_ScrollsTutorialSeen = true;
    StartFloor(2, c.event);
    Give(ScrollDataIdentifier::Vision, c.scrolls);
    ScrollsPopup* popup = OpenScrolls();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CastScrollButton()->ActiveSelf(), c.castShown);
    EXPECT_EQ(popup->MagicBlockedMessage()->IsActiveInHierarchy(), c.notice);
  }
}

// Follows a cast in two stages. Right after the tap only the effect and its sound have started;
// the defence, the scroll count and the dialog change after the effect has run.
TEST_F(ScrollsDialog, CastingPlaysTheEffectThenCastsOnceAndCloses) {
  StartFloor();
  Give(ScrollDataIdentifier::Strenght, 2);
  ScrollsPopup* popup = OpenScrolls();
  ASSERT_NE(popup, nullptr);
  Advance(0.4f);
  World().Tap(popup->ButtonFor(ScrollDataIdentifier::Strenght));
  // Cleared after the selection, so the sound counts below cover the cast and the closing alone.
  ClearSounds();
  const int defence = Game().PlayerBonusedDefense();
  World().Tap(popup->CastScrollButton());
  EXPECT_TRUE(popup->IsCasting());
  EXPECT_TRUE(popup->CastFX()->IsPlaying());
  EXPECT_EQ(Plays(AudioEngine::Clips::SpellCast), 1);
  popup->OnCastScrollButtonPressed();  // a second press while casting is ignored
  EXPECT_EQ(Game().PlayerBonusedDefense(), defence) << "the spell waits for the effect";
  // Tap returns null when no node takes the tap, which is how a blocked cancel button shows
  // itself.
  EXPECT_EQ(World().Tap(popup->CancelButton()), nullptr) << "no cancel during the casting";

  Advance(1.5f);
  // One cast raises the defence by 3 and takes the count from 2 to 1. Had the second press
  // counted, SpellCast would have played twice or a second scroll would be gone.
  EXPECT_EQ(Game().PlayerBonusedDefense(), defence + 3);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Strenght), 1);
  EXPECT_EQ(Plays(AudioEngine::Clips::SpellCast), 1);
  EXPECT_EQ(Plays(AudioEngine::Clips::ScrollPopupClose), 1);
  EXPECT_TRUE(Popups().OpenPopups().empty());
}

// Closing the dialog in the middle of the effect must drop the pending spell: the life stays at 10
// and the scroll is not spent.
TEST_F(ScrollsDialog, ADialogClosedDuringTheEffectCastsNothing) {
  StartFloor();
  Give(ScrollDataIdentifier::Healing, 1);
  SetPlayer(10, 5, 2);
  ScrollsPopup* popup = OpenScrolls();
  ASSERT_NE(popup, nullptr);
  popup->ButtonFor(ScrollDataIdentifier::Healing)->OnSelectScrollButtonClicked();
  popup->OnCastScrollButtonPressed();
  Advance(0.1f);
  popup->CloseAndDestroy();
  // The same wait lets a cast finish in the other tests, so a spell still pending would have
  // landed by now. The popup pointer is not used after the close.
  Advance(1.5f);
  EXPECT_EQ(Game().CurrentPlayerLife(), 10);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Healing), 1);
}

TEST_F(ScrollsDialog, WithoutATargetOrASelectionTheScrollIsKept) {
  StartFloor(2);
  ClearBoard();
  // The only enemy on the board is already revealed, which leaves Vision nothing to reveal.
  PlaceEnemy(FreeCell(0), true);
  Give(ScrollDataIdentifier::Vision, 1);

  // On the board: nothing chosen, then Vision with every enemy already revealed.
  ScrollsPopup* popup = OpenScrolls();
  ASSERT_NE(popup, nullptr);
  popup->OnCastScrollButtonPressed();
  EXPECT_EQ(Description(popup), "No valid target found");
  // Selecting writes the scroll's own description over the earlier message, so the text checked
  // below comes from this second attempt.
  popup->ButtonFor(ScrollDataIdentifier::Vision)->OnSelectScrollButtonClicked();
  popup->OnCastScrollButtonPressed();
  Advance(1.5f);
  EXPECT_EQ(Description(popup), "No valid target found");
  EXPECT_FALSE(popup->IsCasting());
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Vision), 1);
  // The board dialog must be gone before the fight, so that the last open dialog is the one opened
  // from the fight.
  CloseAllPopups();

  // In a fight nothing chosen reads the same.
  EnemyPopup* fight = OpenPlayerFight(Enemy());
  ASSERT_NE(fight, nullptr);
  HUD().OnScrollsPopupButtonPressed();
  popup = dynamic_cast<ScrollsPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(popup, nullptr);
  popup->OnCastScrollButtonPressed();
  EXPECT_EQ(Description(popup), "No valid target found");
}

// Portal stands for the spells cast in a fight: it goes through with no target check, moves the
// player one floor down and uses up the single scroll.
TEST_F(ScrollsDialog, InAFightEverySpellSkipsTheTargetCheckPortalLeavesTheFloor) {
  StartFloor(2);
  ClearBoard();
  Give(ScrollDataIdentifier::Portal, 1);
  EnemyPopup* fight = OpenPlayerFight(PlaceEnemy(FreeCell(0), true));
  ASSERT_NE(fight, nullptr);
  // Read before the cast, because the expected depth is relative to the floor the fight began on.
  const int depth = Game().CurrentDepth();
  HUD().OnScrollsPopupButtonPressed();
  auto* popup = dynamic_cast<ScrollsPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(popup, nullptr);
  CastFromDialog(popup, ScrollDataIdentifier::Portal);
  EXPECT_EQ(Game().CurrentDepth(), depth + 1);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Portal), 0);
}

// Presses cast twice with the same scroll, first on the enemy's turn and then on the player's. The
// refusal must leave both the loot and the two scrolls as they were.
TEST_F(ScrollsDialog, InAFightAScrollIsCastOnlyOnThePlayersTurn) {
  StartFloor(2);
  Give(ScrollDataIdentifier::Gold, 2);
  EnemyPopup* fight = OpenPlayerFight(Enemy());
  ASSERT_NE(fight, nullptr);
  HUD().OnScrollsPopupButtonPressed();
  auto* popup = dynamic_cast<ScrollsPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(popup, nullptr);
  // A known loot on the tile makes the gain exact: Gold adds these 8 coins to the fight's loot.
  // The starting value is read after this line, so it already reflects the change.
  fight->GetEnemyTile()->SetEnemyCoinsLoot(8);
  const int loot = fight->CoinsLoot();
  fight->_currentTurn = EnemyPopup::ETurn::Enemy;  // opened just after an attack
  popup->ButtonFor(ScrollDataIdentifier::Gold)->OnSelectScrollButtonClicked();
  popup->OnCastScrollButtonPressed();
  Advance(1.5f);
  EXPECT_EQ(Description(popup), "Wait for your turn");
  EXPECT_EQ(fight->CoinsLoot(), loot);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Gold), 2);

  fight->_currentTurn = EnemyPopup::ETurn::Player;
  // The refused scroll is still selected, so pressing cast again is enough.
  popup->OnCastScrollButtonPressed();
  Advance(1.5f);
  EXPECT_EQ(fight->CoinsLoot(), loot + 8);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Gold), 1);
  const auto& open = Popups().OpenPopups();
  // The pointer is only compared with the open dialogs and never followed, since the dialog may
  // already be destroyed. The list is not expected to be empty here, as the fight can still be
  // open.
  EXPECT_EQ(std::find(open.begin(), open.end(), popup), open.end()) << "the dialog closed after the cast";
}

TEST_F(ScrollsDialog, TheFirstOpeningEverShowsTheScrollsTutorialOnce) {
  std::vector<int> pages;
  // The probe takes the place of the tutorial dialog, so the test sees which page was asked for
  // without the real screens.
  PopupsManager::RegisterTemplate(PopupsTypes::TutorialPopup, [&pages] { return std::make_unique<TutorialProbe>(&pages); });
  StartFloor();
  // Undoes the flag from SetUp, after the floor has started and before the first opening.
  Game().Data().D_Tutorial.D_ScrollsTutorialSeen = false;
  OpenScrolls();
  // Counts just the scrolls page, so any other tutorial page recorded by the probe does not
  // disturb the result.
  auto scrollsPages = [&pages] { return std::count(pages.begin(), pages.end(), 6); };
  Advance(0.1f);
  EXPECT_EQ(scrollsPages(), 0);
  EXPECT_FALSE(Game().Data().D_Tutorial.D_ScrollsTutorialSeen) << "seen only once the page opens";
  // The page comes with a delay: not yet after 0.1 seconds, but open by 0.25. The seen flag must
  // change with the page and not with the request.
  Advance(0.15f);
  EXPECT_EQ(scrollsPages(), 1);
  EXPECT_TRUE(Game().Data().D_Tutorial.D_ScrollsTutorialSeen);
  CloseAllPopups();

  // Loading replaces the data in memory with the saved data, so a flag set only in memory would
  // not survive this.
  Game().LoadPlayerData();
  EXPECT_TRUE(Game().Data().D_Tutorial.D_ScrollsTutorialSeen) << "saved at once";
  OpenScrolls();
  // Twice the time the first page was given, so a second page would have been recorded by now.
  Advance(0.5f);
  EXPECT_EQ(scrollsPages(), 1);
}

// ---- pictures ----

TEST_F(ScrollsDialog, RendersOnTheBoardAndInAFight) {
  // The pictures are for a person to look at: the test checks that each one is written, not what
  // it shows.
  StartFloor(2);
  for (ScrollDataIdentifier kind : {ScrollDataIdentifier::Vampirism, ScrollDataIdentifier::Fire,
                                    ScrollDataIdentifier::Ice, ScrollDataIdentifier::Vision, ScrollDataIdentifier::Gold}) {
    Give(kind, kind == ScrollDataIdentifier::Fire ? 3 : 1);
  }
  ScrollsPopup* popup = OpenScrolls();
  ASSERT_NE(popup, nullptr);
  // Lets the opening play out, so the picture shows the settled dialog.
  World().Frames(30);
  World().Tap(popup->ButtonFor(ScrollDataIdentifier::Fire));
  World().Frames(10);
  EXPECT_TRUE(World().Screenshot(ShotPath("board")));
  CloseAllPopups();

  EnemyPopup* fight = OpenPlayerFight(Enemy());
  ASSERT_NE(fight, nullptr);
  World().TapName("ScrollsButton");
  popup = dynamic_cast<ScrollsPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(popup, nullptr);
  World().Frames(30);
  World().Tap(popup->ButtonFor(ScrollDataIdentifier::Ice));
  World().Frames(10);
  EXPECT_TRUE(World().Screenshot(ShotPath("fight")));
  World().Tap(popup->CastScrollButton());
  // Kept short so that the picture catches the casting effect before the dialog closes.
  World().Frames(8);
  EXPECT_TRUE(World().Screenshot(ShotPath("casting")));
  CloseAllPopups();

  // The blackout is an argument of StartFloor, so this last picture needs a new game and a new
  // floor.
  Boot({});
  Wire();
  Game().Data().D_Tutorial.D_ScrollsTutorialSeen = true;
  StartFloor(2, "MagicBlackout");
  Give(ScrollDataIdentifier::Healing, 1);
  OpenScrolls();
  World().Frames(30);
  EXPECT_TRUE(World().Screenshot(ShotPath("blackout")));
}
