// The frame shared by the three minigames: the start and close buttons, the end
// buttons, closing in the middle of a game, and the quest cell that opens them.

#include "MinigamesWorld.h"
#include "dungeon/QuestTile.h"
#include "engine/audio/AudioVoice.h"

// Runs the dialogs on a started floor, pressing buttons by name and moving the game's time with
// `Advance`. Coins, scrolls, sounds and open popups are read around an action and compared, so
// each baseline has to be taken before the step it judges. Games are ended here by closing them or
// by firing their end event directly. The quest cell may open whichever of the three games it
// picks, so its test accepts them all.
class MinigameFrame : public MinigamesWorld {
 protected:
  void SetUp() override {
    MinigamesWorld::SetUp();
    StartFloor();
  }
};

// Each game, closed in the middle after doing what would pay, pays nothing and never ends.
TEST_F(MinigameFrame, ClosingInTheMiddlePaysNothing) {
  const PopupsTypes types[] = {PopupsTypes::CardsMatchPopup, PopupsTypes::TapTapPopup, PopupsTypes::TriviaPopup};
  for (PopupsTypes type : types) {
    SCOPED_TRACE(EnumName(type));
    auto* game = Open<MinigamePopup>(type);
    ASSERT_NE(game, nullptr);
    PressStart();
    // Both baselines are read before the paying moves below, so a prize handed out at once would
    // show up as a difference at the end.
    const int coins = Coins();
    int scrolls = 0;
    for (ScrollDataIdentifier kind : CardsMatchPopup::kFaces) scrolls += ScrollCount(kind);
    if (auto* cards = dynamic_cast<CardsMatchPopup*>(game)) {
      const auto pair = Pairs(*cards).front();
      TurnTwo(pair.first, pair.second);
      ASSERT_EQ(cards->MatchIds().size(), 1u);
    } else if (auto* taps = dynamic_cast<TapTapPopup*>(game)) {
      // Forcing the cell to a gem makes the tap worth 50, whatever type had been drawn for it.
      taps->Tiles()[3]->ShowType(TapTapPopup::ETapTileType::Gem);
      Tap("TapTile3");
      ASSERT_EQ(taps->CollectedCoins(), 50);
    }
    // Into the ticking (which the close ends too), before the game's own end.
    Advance(type == PopupsTypes::CardsMatchPopup ? 16.0f : 11.0f);
    // The game must still be live and its loop audible, or the checks after the close would pass
    // without proving anything.
    ASSERT_FALSE(game->HasEnded());
    AudioEngine* audio = AudioEngine::Instance();
    ASSERT_TRUE(audio->loopSourcefx && audio->loopSourcefx->IsPlaying());
    ClearSounds();
    Tap("CloseButton");
    EXPECT_FALSE(audio->loopSourcefx->IsPlaying());
    // Ten more seconds pass the moment the game would have ended by itself: trivia times out about
    // 16 s after its start, and 11 + 10 is 21.
    Advance(10.0f);
    EXPECT_TRUE(Popups().OpenPopups().empty());
    EXPECT_EQ(Coins(), coins);
    int after = 0;
    for (ScrollDataIdentifier kind : CardsMatchPopup::kFaces) after += ScrollCount(kind);
    EXPECT_EQ(after, scrolls);
    EXPECT_EQ(Plays(AudioEngine::Clips::EndGame), 0);
    EXPECT_EQ(Plays(AudioEngine::Clips::TriviaIncorrect), 0);
  }
}

TEST_F(MinigameFrame, TheCloseButtonWorksBeforeTheStartAndTheEndShowsTheEndButtons) {
  auto* game = Open<TriviaPopup>(PopupsTypes::TriviaPopup);
  ASSERT_NE(game, nullptr);
  Tap("CloseButton");
  Advance(0.5f);
  EXPECT_TRUE(Popups().OpenPopups().empty());

  game = Open<TriviaPopup>(PopupsTypes::TriviaPopup);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->TimesPlayed(), 1) << "every opening is a new dialog";
  EXPECT_EQ(World().Find("ContinueButton"), nullptr);
  PressStart();
  EXPECT_FALSE(game->StartGameButton()->IsActiveInHierarchy()) << "the start button answers once";
  ClearSounds();
  game->GameEndEvent.Invoke(false);
  // The second end carries the opposite result and still must add no sound.
  game->GameEndEvent.Invoke(true);
  EXPECT_EQ(Plays(AudioEngine::Clips::EndGame), 1) << "a game ends once";
  // The close button shrinks to nothing at the end and is back at full size within 0.35 s.
  EXPECT_FLOAT_EQ(game->CloseButton()->Rect().localScale.x, 0.0f);
  EXPECT_TRUE(game->EndButtonsContainer()->ActiveSelf());
  Advance(0.35f);
  EXPECT_FLOAT_EQ(game->CloseButton()->Rect().localScale.x, 1.0f);
  Tap("ContinueButton");
  Advance(0.5f);
  EXPECT_TRUE(Popups().OpenPopups().empty());
}

TEST_F(MinigameFrame, AQuestCellOpensOneRealGameAndStaysUnusedWithoutOne) {
  auto* quest = static_cast<QuestTile*>(DungeonEngine::Instance()->ReplaceTile(12, TileTypes::Quest));
  quest->Setup(TileTypes::Quest);
  quest->ForceUnlock();
  quest->Reveal();
  // Without templates the tap finds no game to open; `Wire` below makes them available again for
  // the same cell.
  for (auto type : {PopupsTypes::TriviaPopup, PopupsTypes::CardsMatchPopup, PopupsTypes::TapTapPopup}) {
    PopupsManager::UnregisterTemplate(type);
  }
  quest->OnTileTapped();
  EXPECT_FALSE(quest->QuestStarted()) << "no game could open, so the cell is still there";
  EXPECT_TRUE(Popups().OpenPopups().empty());

  Wire();
  ClearSounds();
  quest->OnTileTapped();
  ASSERT_TRUE(quest->QuestStarted());
  ASSERT_EQ(Popups().OpenPopups().size(), 1u);
  auto* game = dynamic_cast<MinigamePopup*>(Popups().OpenPopups().back());
  ASSERT_NE(game, nullptr);
  const bool trivia = dynamic_cast<TriviaPopup*>(game) != nullptr;
  // Which game comes up is not fixed, so the expected opening sound follows from the dialog's
  // type.
  EXPECT_EQ(Plays(AudioEngine::Clips::TriviaGame), trivia ? 1 : 0);
  EXPECT_EQ(Plays(AudioEngine::Clips::TaptapSkull), trivia ? 0 : 1);
  quest->OnTileTapped();
  EXPECT_EQ(Popups().OpenPopups().size(), 1u);
}
