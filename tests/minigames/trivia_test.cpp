// Trivia: the prize and its coin value, the question, the countdown, the two
// ways of losing and what a right answer pays.

#include "MinigamesWorld.h"
#include "data/ModelManager.h"
#include "data/TreasureDataRecord.h"
#include "data/TriviaDataRecord.h"
#include "state/Inventory.h"

// Checks the prize arithmetic by itself first, then through the dialog on a started floor. The
// dialog draws its prize and question when it opens, so tests that need exact amounts replace the
// prize with `SetPrize` before pressing start. An answer or the end of the countdown then settles
// the game, and the tests compare the purse, the carried items, the sounds and the result panels.
// Starting takes about 0.3 s, which the waits near the end of the countdown include.
TEST(TriviaPrize, CoinValueWorkedCase) {
  // Depth 3 of a dungeon with multiplier 2, four coins worth 5 each.
  EXPECT_EQ(TriviaPrize::CoinValue(2, 3, 4, 5), 70);
  // With no coins in the prize their value of 25 adds nothing, so the 20 comes from depth and
  // multiplier alone. In the case above they give 50, and 4 x 5 adds the other 20.
  EXPECT_EQ(TriviaPrize::CoinValue(1, 1, 0, 25), 20);
}

class Trivia : public MinigamesWorld {
 protected:
  TriviaPopup* OpenTrivia() { return Open<TriviaPopup>(PopupsTypes::TriviaPopup); }

  // Null when the dialog did not open; start is pressed only on a real one, and callers assert on
  // the result.
  TriviaPopup* StartGame() {
    TriviaPopup* popup = OpenTrivia();
    if (popup != nullptr) PressStart();
    return popup;
  }

  // Presses the button of the right option, or of the first option whose text differs from the
  // right one. Texts are compared instead of positions, so a repeated answer text is not taken for
  // a wrong one.
  void Answer(TriviaPopup& popup, bool right) {
    const int correct = popup.TriviaData()->CorrectOptionIndex();
    int option = correct;
    if (!right) {
      for (int i = 0; i < TriviaPopup::kOptions; ++i) {
        if (popup.TriviaData()->Options()[static_cast<std::size_t>(i)] !=
            popup.TriviaData()->Options()[static_cast<std::size_t>(correct)]) {
          option = i;
          break;
        }
      }
    }
    Tap("Option" + std::to_string(option) + "Button");
  }
};

TEST_F(Trivia, ShowsThePrizeThenTheQuestionWithSixAnswers) {
  StartFloor(2);
  TriviaPopup* popup = OpenTrivia();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->RewardData(), nullptr);
  ASSERT_NE(popup->TriviaData(), nullptr);
  const TreasureDataRecord& prize = *popup->RewardData();
  EXPECT_GE(popup->RewardQuantity(), prize.QuantityAsRewardMin());
  // The maximum is exclusive unless it would fall below the minimum: 3 to 7 gives 3 up to 6, while
  // 4 to 4 still gives 4.
  EXPECT_LE(popup->RewardQuantity(), std::max(prize.QuantityAsRewardMin(), prize.QuantityAsRewardMax() - 1));
  // The last two arguments are multiplier 1 and depth 2, matching the floor started above.
  EXPECT_EQ(popup->RewardNameLabel()->Text(), TriviaPrize::PrizeLine(prize, popup->RewardQuantity(), 1, 2));
  EXPECT_EQ(popup->RewardNameCorrectLabel()->Text(), popup->RewardNameLabel()->Text());
  EXPECT_NE(popup->RewardImage()->GetTexture(), nullptr);
  EXPECT_FLOAT_EQ(popup->OptionsContainer()->Rect().localScale.x, 0.0f) << "nothing but the prize before the start";
  EXPECT_EQ(popup->TimerLabel()->Text(), "15");
  for (int i = 0; i < TriviaPopup::kOptions; ++i) {
    EXPECT_EQ(popup->OptionLabel(i)->Text(), popup->TriviaData()->Options()[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(popup->QuestionLabel()->Text(), popup->TriviaData()->TriviaQuestion());
  // Answers before the start are not taken.
  popup->CheckIfOptionChosenIsCorrect(popup->TriviaData()->CorrectOptionIndex());
  // The right answer was given, yet the game must go on as if nothing had been pressed.
  EXPECT_FALSE(popup->HasEnded());
  PressStart();
  EXPECT_FLOAT_EQ(popup->OptionsContainer()->Rect().localScale.x, 1.0f);
  EXPECT_TRUE(popup->TimerRunning());
}

TEST_F(Trivia, PrizeLinesForCoinsAndForItems) {
  StartFloor(2);
  const TreasureDataRecord* coin = GetRecord(TreasureDataIdentifier::Coin);
  const TreasureDataRecord* potion = GetRecord(TreasureDataIdentifier::Potion);
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(potion, nullptr);
  // Multiplier 2 at depth 3 gives the fixed 50; the coins add their number times their value.
  EXPECT_EQ(TriviaPrize::PrizeLine(*coin, 4, 2, 3),
            "4 X " + coin->NameEn() + " = " + std::to_string(50 + 4 * coin->ValueInCoins()) + " Coins");
  // An item prize is named by quantity alone, so multiplier and depth leave no trace in its line.
  EXPECT_EQ(TriviaPrize::PrizeLine(*potion, 2, 2, 3), "2 X " + potion->NameEn());
}

// The worked case through the dialog: depth 3, multiplier 2, four coins worth 5.
TEST_F(Trivia, RightAnswerPaysTheShownCoinValueAndTheTalentAddsItsShare) {
  // The talent adds 10 percent of 70, which makes 77.
  const std::pair<bool, int> cases[] = {{false, 70}, {true, 77}};
  for (const auto& [talent, paid] : cases) {
    SCOPED_TRACE(talent ? "coin talent" : "no talent");
    // Each pair swaps a piece of a data table for another, giving the dungeon multiplier 2 and the
    // coin a value of 5. Booting anew for each case also keeps the talent of one out of the other.
    Boot({{"DungeonData.csv", {"TheHauntedHouse,7,6,1,1,1,", "TheHauntedHouse,7,6,1,1,2,"}},
          {"TreasureData.csv", {"Coin,Coin,true,4,3,7", "Coin,Coin,true,5,4,4"}}});
    Wire();
    StartFloor(3);
    if (talent) Talent(5, 10);
    Player().D_PlayerCoins = 10;
    TriviaPopup* popup = OpenTrivia();
    ASSERT_NE(popup, nullptr);
    // Replaces the drawn prize, so the amount is the same on every run.
    popup->SetPrize(GetRecord(TreasureDataIdentifier::Coin), 4);
    EXPECT_EQ(popup->RewardNameLabel()->Text(), "4 X Coin = 70 Coins");
    EXPECT_EQ(popup->RewardCoins(), 70);
    PressStart();
    ClearSounds();
    Answer(*popup, true);
    ASSERT_TRUE(popup->HasEnded());
    EXPECT_EQ(Coins(), 10 + paid);
    EXPECT_EQ(Plays(AudioEngine::Clips::TriviaCorrect), 1);
    EXPECT_EQ(Plays(AudioEngine::Clips::EndGame), 1);
    Advance(0.4f);
    EXPECT_FLOAT_EQ(popup->CorrectContainer()->Rect().localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(popup->WrongContainer()->Rect().localScale.x, 0.0f);
    // One answer only.
    Answer(*popup, true);
    // Long enough for the old countdown to have run out and for the coin display to finish
    // counting; neither the second answer nor the time may change the purse.
    Advance(20.0f);
    EXPECT_EQ(Coins(), 10 + paid);
    EXPECT_EQ(std::stoi(HUD().CoinsLabel()->Text()), Coins());
  }
}

TEST_F(Trivia, WrongAnswerAndTimeOutLoseWithTheirOwnTitle) {
  struct Case {
    const char* name;
    bool timeOut;
    const char* title;
  };
  const Case cases[] = {{"wrong answer", false, "Incorrect"}, {"time-out", true, "Time is up"}};
  StartFloor(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int coins = Coins();
    // A copy, so the counts in it stay as they were while the game may change the player.
    const PlayerData before = Player();
    TriviaPopup* popup = StartGame();
    ASSERT_NE(popup, nullptr);
    ClearSounds();
    if (c.timeOut) {
      // 15 s of countdown, shown down to 0, and one more second (0.3 s went by at the start).
      Advance(15.6f);
      // 0.3 + 15.6 is 15.9 s, so 0 is on show but its second is not over; 0.2 s more passes 16 s
      // and loses the game.
      EXPECT_EQ(popup->TimerLabel()->Text(), "0");
      EXPECT_FALSE(popup->HasEnded());
      Advance(0.2f);
    } else {
      Answer(*popup, false);
    }
    ASSERT_TRUE(popup->HasEnded());
    EXPECT_EQ(popup->WrongTitleLabel()->Text(), c.title);
    EXPECT_EQ(Plays(AudioEngine::Clips::TriviaIncorrect), 1);
    EXPECT_EQ(Plays(AudioEngine::Clips::TriviaCorrect), 0);
    Advance(0.4f);
    EXPECT_FLOAT_EQ(popup->WrongContainer()->Rect().localScale.x, 1.0f);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Player().D_PlayerPotions, before.D_PlayerPotions);
    EXPECT_EQ(Player().D_PlayerTonics, before.D_PlayerTonics);
    EXPECT_EQ(Player().D_PlayerDefense, before.D_PlayerDefense);
    // The next case opens its own dialog, so this one has to be gone first.
    CloseAllPopups();
  }
}

TEST_F(Trivia, AnAnswerInTheLastSecondStopsTheCountdown) {
  StartFloor(2);
  TriviaPopup* popup = StartGame();
  ASSERT_NE(popup, nullptr);
  // 15.8 s in, 0.2 s before the time-out would strike.
  Advance(15.5f);
  ASSERT_EQ(popup->TimerLabel()->Text(), "0");
  ASSERT_FALSE(popup->HasEnded());
  Answer(*popup, true);
  EXPECT_FALSE(popup->TimerRunning());
  // Cleared after the answer, so only a sound from a countdown still running could be counted
  // below.
  ClearSounds();
  Advance(3.0f);
  EXPECT_EQ(Plays(AudioEngine::Clips::TriviaIncorrect), 0);
  EXPECT_NE(popup->WrongTitleLabel()->Text(), "Time is up");
  EXPECT_FLOAT_EQ(popup->WrongContainer()->Rect().localScale.x, 0.0f);
}

TEST_F(Trivia, ItemPrizesStayWithinTheCarryingLimits) {
  StartFloor(2);
  struct Case {
    TreasureDataIdentifier prize;
    TownItemsRoot item;
    // A pointer to the member lets one loop set and read a different count for each item.
    int PlayerData::*held;
  };
  const Case cases[] = {{TreasureDataIdentifier::Potion, TownItemsRoot::Potion, &PlayerData::D_PlayerPotions},
                        {TreasureDataIdentifier::Tonic, TownItemsRoot::Tonic, &PlayerData::D_PlayerTonics},
                        {TreasureDataIdentifier::Shield, TownItemsRoot::Shield, &PlayerData::D_PlayerDefense}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumName(c.prize));
    const int max = Inventory::Instance()->GetMaxCarry(c.item);
    // With a limit of 1 the first case below would already reach it and could not show a plain
    // addition.
    ASSERT_GT(max, 1);
    // First a plain addition from 0 to 1, then one short of the limit with a prize of 3, where one
    // item fits and two are dropped.
    for (const auto& [start, quantity] : {std::pair{0, 1}, std::pair{max - 1, 3}}) {
      Player().*c.held = start;
      const int coins = Coins();
      TriviaPopup* popup = OpenTrivia();
      ASSERT_NE(popup, nullptr);
      popup->SetPrize(GetRecord(c.prize), quantity);
      EXPECT_EQ(popup->RewardCoins(), 0);
      PressStart();
      Answer(*popup, true);
      EXPECT_EQ(Player().*c.held, std::min(start + quantity, max));
      // Items over the limit are not turned into coins.
      EXPECT_EQ(Coins(), coins);
      CloseAllPopups();
    }
  }
}
