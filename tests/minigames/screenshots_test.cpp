// Each minigame drawn before its start, in play and at both ends (written to
// GH_SHOT_DIR, or the temporary folder), so its look can be checked.

#include "MinigamesWorld.h"

// Plays each minigame along a scripted line and saves a picture at chosen moments. Most checks
// only ask that the picture was written; how it looks is left to a person. The waits are tuned to
// the animations and countdowns, so a change to those timings can make a picture show a different
// state from the one in its name.
class MinigameShots : public MinigamesWorld {};

TEST_F(MinigameShots, CardsMatch) {
  StartFloor();
  auto* popup = Open<CardsMatchPopup>(PopupsTypes::CardsMatchPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(World().Screenshot(ShotPath("cards_before")));
  PressStart();
  const auto pairs = Pairs(*popup);
  // Mid-fade: the pair starts fading 0.8 s after the second card was pressed.
  Tap(std::to_string(pairs[0].first));
  Tap(std::to_string(pairs[0].second));
  // 0.9 s is 0.1 s into the fade that starts at 0.8 s.
  Advance(0.9f);
  EXPECT_TRUE(World().Screenshot(ShotPath("cards_pair_fading")));
  // One card from each of two other pairs, so both are face up in the picture without being a
  // match.
  Tap(std::to_string(pairs[1].first));
  Tap(std::to_string(pairs[2].first));
  Advance(0.62f);
  EXPECT_TRUE(World().Screenshot(ShotPath("cards_turned")));
  Advance(25.0f);
  EXPECT_TRUE(popup->HasEnded());
  EXPECT_TRUE(World().Screenshot(ShotPath("cards_won")));
  CloseAllPopups();

  popup = Open<CardsMatchPopup>(PopupsTypes::CardsMatchPopup);
  PressStart();
  // No pair was turned this time, so running out the clock gives the losing end.
  Advance(21.0f);
  EXPECT_TRUE(World().Screenshot(ShotPath("cards_lost")));
}

TEST_F(MinigameShots, TapTap) {
  StartFloor();
  auto* popup = Open<TapTapPopup>(PopupsTypes::TapTapPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(World().Screenshot(ShotPath("taptap_before")));
  PressStart();
  Advance(2.0f);
  for (TapTapTile* tile : popup->Tiles()) {
    if (tile->TileType() != TapTapPopup::ETapTileType::None && tile->TileType() != TapTapPopup::ETapTileType::Skull) {
      World().Tap(tile);
    }
  }
  // The skull comes after the first treasures and wipes their coins; the gems tapped next give the
  // counter something to show again.
  for (TapTapTile* tile : popup->Tiles()) {
    if (tile->TileType() == TapTapPopup::ETapTileType::Skull) {
      World().Tap(tile);
      break;
    }
  }
  for (TapTapTile* tile : popup->Tiles()) {
    if (tile->TileType() == TapTapPopup::ETapTileType::Gem) World().Tap(tile);
  }
  // A short wait, because the red cross over the skull is gone again about a third of a second
  // after the tap.
  Advance(0.05f);
  EXPECT_TRUE(World().Screenshot(ShotPath("taptap_play")));
  Advance(14.0f);
  EXPECT_TRUE(World().Screenshot(ShotPath("taptap_end")));
}

TEST_F(MinigameShots, Trivia) {
  StartFloor();
  auto* popup = Open<TriviaPopup>(PopupsTypes::TriviaPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(World().Screenshot(ShotPath("trivia_before")));
  PressStart();
  Advance(3.0f);
  EXPECT_TRUE(World().Screenshot(ShotPath("trivia_question")));
  Tap("Option" + std::to_string(popup->TriviaData()->CorrectOptionIndex()) + "Button");
  Advance(0.5f);
  EXPECT_TRUE(World().Screenshot(ShotPath("trivia_won")));
  CloseAllPopups();

  popup = Open<TriviaPopup>(PopupsTypes::TriviaPopup);
  PressStart();
  // Past the roughly 16 s after which an unanswered question is lost.
  Advance(17.0f);
  EXPECT_TRUE(World().Screenshot(ShotPath("trivia_timeout")));
}
