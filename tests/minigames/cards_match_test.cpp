// Cards match: the deal, the shuffle, the turning and comparison timings, and
// what each way of ending pays.

#include <map>

#include "MinigamesWorld.h"

namespace {
using Kind = ScrollDataIdentifier;
}

// Looks at the deck before it is shuffled: the first half of the slots runs through the faces in
// order, and the second half repeats them.
TEST(CardsMatchDeal, EveryFaceOfTheFirstHalfTwice) {
  const std::pair<int, std::vector<Kind>> cases[] = {
      {8, {Kind::Vampirism, Kind::Vision, Kind::Strenght, Kind::Healing}},
      {12, {Kind::Vampirism, Kind::Vision, Kind::Strenght, Kind::Healing, Kind::Portal, Kind::Gold}},
      {16,
       {Kind::Vampirism, Kind::Vision, Kind::Strenght, Kind::Healing, Kind::Portal, Kind::Gold, Kind::Ice, Kind::Fire}},
  };
  for (const auto& [slots, faces] : cases) {
    const auto deck = CardsMatchRules::DealCards(slots);
    ASSERT_EQ(deck.size(), static_cast<std::size_t>(slots));
    std::map<Kind, int> counts;
    for (Kind card : deck) ++counts[card];
    // The number of different faces is checked first, so with each listed face found twice below,
    // no other face can be in the deck.
    ASSERT_EQ(counts.size(), faces.size()) << slots;
    for (Kind face : faces) EXPECT_EQ(counts[face], 2) << slots << " slots, " << EnumName(face);
    // Slot i gets face i mod (slots / 2) before the shuffle.
    EXPECT_EQ(deck[static_cast<std::size_t>(slots / 2)], faces[0]);
  }
}

TEST(CardsMatchDeal, ShuffleGivesEveryOrderAlike) {
  // A fixed seed gives the same counts on each run, so the tolerance below cannot fail by chance
  // now and then.
  eng::Random::Shared().Seed(777);
  const std::vector<Kind> start{Kind::Vampirism, Kind::Vision, Kind::Strenght, Kind::Healing};
  std::map<std::vector<Kind>, int> orders;
  constexpr int kRounds = 48000;
  for (int i = 0; i < kRounds; ++i) {
    // Each round starts from the same order. Shuffling an already mixed deck again would hide a
    // shuffle that favours some orders.
    auto deck = start;
    CardsMatchRules::Shuffle(deck);
    ++orders[deck];
  }
  ASSERT_EQ(orders.size(), 24u);
  for (const auto& [order, count] : orders) {
    // Four different cards have 24 orders, so each is expected 48000 / 24 = 2000 times. The
    // allowance of 200 is more than four standard deviations, about 44 each.
    EXPECT_NEAR(count, kRounds / 24, 200) << "one of the 24 orders is favoured";
  }
}

// Starts a floor before any dialog is opened, and adds what these tests share: a started game, a
// snapshot of the scroll counts and a pair of slots that do not match.
class CardsMatch : public MinigamesWorld {
 protected:
  void SetUp() override {
    MinigamesWorld::SetUp();
    StartFloor();
  }

  // The countdown has already run 0.3 s on return, because PressStart waits that long; tests that
  // time the end must subtract it. Returns null if the dialog did not open, so callers check
  // before use.
  CardsMatchPopup* StartGame() {
    auto* popup = Open<CardsMatchPopup>(PopupsTypes::CardsMatchPopup);
    if (popup == nullptr) return nullptr;
    PressStart();
    return popup;
  }

  // Counts each face a card can have, not just those found, so a scroll paid for the wrong face
  // shows up too.
  std::map<Kind, int> AllScrolls() {
    std::map<Kind, int> counts;
    for (Kind kind : CardsMatchPopup::kFaces) counts[kind] = ScrollCount(kind);
    return counts;
  }

  // Two slots with different faces.
  static std::pair<int, int> Mismatch(const CardsMatchPopup& popup) {
    // A face occurs only twice in a deck, so a card unlike slot 0 turns up by slot 2 at the
    // latest.
    const auto& deck = popup.GameCards();
    for (std::size_t i = 1; i < deck.size(); ++i) {
      if (deck[i] != deck[0]) return {0, static_cast<int>(i)};
    }
    return {0, 1};
  }
};

TEST_F(CardsMatch, OpensWithTheBacksHiddenAndTheFullCountdown) {
  auto* popup = Open<CardsMatchPopup>(PopupsTypes::CardsMatchPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->CardButtons().size(), 16u);
  EXPECT_EQ(popup->GameGuesses(), 8);
  EXPECT_EQ(popup->TimerLabel()->Text(), "20");
  EXPECT_FLOAT_EQ(popup->GameContainer()->Rect().localScale.x, 0.0f);
  EXPECT_FALSE(popup->EndButtonsContainer()->ActiveSelf());
  EXPECT_TRUE(Log().Contains("Play count 1"));
  EXPECT_TRUE(Log().Contains("Start Minigame"));
  const float angle = popup->SpiralImage()->Rect().rotation;
  Advance(2.0f);
  // The spiral turns by -7.5 per second. The difference from the angle read before is compared, as
  // it has already been turning while the dialog opened.
  EXPECT_NEAR(popup->SpiralImage()->Rect().rotation - angle, -15.0f, 0.1f);

  ClearSounds();
  PressStart();
  EXPECT_EQ(Plays(AudioEngine::Clips::Button), 1);
  EXPECT_FLOAT_EQ(popup->GameContainer()->Rect().localScale.x, 1.0f);
  EXPECT_EQ(popup->GameCards().size(), 16u);
  EXPECT_TRUE(popup->TimerRunning());
  // A second press of the start button deals nothing new.
  const auto deck = popup->GameCards();
  // Called on the popup itself, so the check does not depend on whether the button can still be
  // tapped. A new deal would be shuffled and almost surely differ.
  popup->PressStart();
  EXPECT_EQ(popup->GameCards(), deck);
}

TEST_F(CardsMatch, DifferentCardsTurnBackHalfASecondAfterTheSecondFaceShows) {
  CardsMatchPopup* popup = StartGame();
  ASSERT_NE(popup, nullptr);
  const auto [a, b] = Mismatch(*popup);
  Tap(std::to_string(a));
  EXPECT_FALSE(popup->CardButtons()[a]->IsInteractable()) << "the first card cannot be pressed again";
  Tap(std::to_string(b));
  // Turning a card takes about 0.3 s: at 0.29 s after the second tap the face is still hidden, at
  // 0.34 s it shows.
  Advance(0.29f);
  EXPECT_FALSE(popup->ShowsFace(b)) << "still turning";
  Advance(0.05f);
  EXPECT_TRUE(popup->ShowsFace(a));
  EXPECT_TRUE(popup->ShowsFace(b));
  EXPECT_EQ(popup->CountGuesses(), 1);
  // A third card while two are turned is ignored.
  const int third = b + 1 < 16 ? b + 1 : 1;
  Tap(std::to_string(third));
  // This brings the time since the second tap to 0.77 s, just short of 0.3 + 0.5 = 0.8 s; the next
  // step, to 0.82 s, passes it.
  Advance(0.43f);
  EXPECT_TRUE(popup->ShowsFace(b)) << "0.5 s after the face showed, not before";
  Advance(0.05f);
  EXPECT_FALSE(popup->ShowsFace(a));
  EXPECT_FALSE(popup->ShowsFace(b));
  EXPECT_FALSE(popup->ShowsFace(third));
  EXPECT_TRUE(popup->CardButtons()[a]->IsInteractable());
  EXPECT_EQ(popup->MatchIds().size(), 0u);
}

// Each way the game can end, with what it pays.
TEST_F(CardsMatch, EndsOnceAndPaysOneScrollPerPairFound) {
  struct Case {
    const char* name;
    int pairsToFind;
    bool won;
  };
  const Case cases[] = {{"no pair", 0, false}, {"one pair", 1, true}, {"three pairs", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardsMatchPopup* popup = StartGame();
    ASSERT_NE(popup, nullptr);
    const auto before = AllScrolls();
    const auto pairs = Pairs(*popup);
    // Grows by one scroll of the matching face for each pair found, while the untouched copy
    // serves the lost game, which must pay nothing.
    std::map<Kind, int> expected = before;
    for (int i = 0; i < c.pairsToFind; ++i) {
      TurnTwo(pairs[static_cast<std::size_t>(i)].first, pairs[static_cast<std::size_t>(i)].second);
      ++expected[popup->GameCards()[static_cast<std::size_t>(pairs[static_cast<std::size_t>(i)].first)]];
    }
    EXPECT_EQ(popup->CountCorrectGuesses(), c.pairsToFind);
    ClearSounds();
    // 20 s of countdown and half a second more, counted from the start press.
    Advance(20.4f - 0.3f - 0.9f * static_cast<float>(c.pairsToFind));
    // By the test's own waits 20.4 s have passed since the start press: 0.3 in PressStart, 0.9 in
    // each TurnTwo and the rest just above, 17.4 s for three pairs. The next 0.2 s crosses the end
    // at 20.5 s.
    EXPECT_FALSE(popup->HasEnded());
    Advance(0.2f);
    ASSERT_TRUE(popup->HasEnded());
    EXPECT_EQ(popup->TimerLabel()->Text(), "0");
    EXPECT_EQ(AllScrolls(), c.won ? expected : before);
    EXPECT_EQ(Plays(AudioEngine::Clips::EndGame), 1);
    EXPECT_TRUE(popup->EndButtonsContainer()->ActiveSelf());
    // Rewards shown one per pair (the template hidden).
    int shown = 0;
    for (const auto& child : popup->RewardRow()->Children()) shown += child->Name() == "Reward";
    EXPECT_EQ(shown, c.won ? c.pairsToFind : 0);
    // Presses after the end change nothing.
    if (pairs.size() > 4) TurnTwo(pairs[4].first, pairs[4].second);
    Advance(5.0f);
    EXPECT_EQ(AllScrolls(), c.won ? expected : before);
    EXPECT_EQ(Plays(AudioEngine::Clips::EndGame), 1);
    // The next case opens the same kind of dialog and must get a new one with a new deal.
    CloseAllPopups();
  }
}

TEST_F(CardsMatch, FindingEveryPairWinsAtOnceAndStopsTheCountdown) {
  // Replaces the fixture's template with a small game of 8 slots and 4 pairs. TearDown unregisters
  // this type, so the replacement does not reach the next test.
  PopupsManager::RegisterTemplate(PopupsTypes::CardsMatchPopup, [] { return std::make_unique<CardsMatchPopup>(8, 4); });
  CardsMatchPopup* popup = StartGame();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->CardButtons().size(), 8u);
  const auto before = AllScrolls();
  // Four tries of 0.9 s take 3.6 s, so the win comes long before the countdown could end the game.
  // Each try is a pair, hence the 4 guesses in the log.
  for (const auto& [a, b] : Pairs(*popup)) TurnTwo(a, b);
  ASSERT_TRUE(popup->HasEnded());
  EXPECT_FALSE(popup->TimerRunning());
  EXPECT_TRUE(Log().Contains("Game Finished"));
  EXPECT_TRUE(Log().Contains("It took you 4 many guesses to finish the game"));
  const std::string shown = popup->TimerLabel()->Text();
  const auto after = AllScrolls();
  for (Kind kind : {Kind::Vampirism, Kind::Vision, Kind::Strenght, Kind::Healing}) {
    EXPECT_EQ(after.at(kind), before.at(kind) + 1) << EnumName(kind);
  }
  for (Kind kind : {Kind::Portal, Kind::Gold, Kind::Ice, Kind::Fire}) EXPECT_EQ(after.at(kind), before.at(kind));
  ClearSounds();
  // Longer than the whole countdown, so a timer left running would have ended the game a second
  // time.
  Advance(25.0f);
  EXPECT_EQ(AllScrolls(), after) << "no second payout when the countdown would have ended";
  EXPECT_EQ(popup->TimerLabel()->Text(), shown);
  EXPECT_EQ(Plays(AudioEngine::Clips::EndGame), 0);
}

TEST(CardsMatchTries, PicksFormTriesOfTwoAndOnlyEqualFacesArePairs) {
  CardsMatchRules rules(4, 2);
  rules.AddGameCards();
  const auto& deck = rules.GameCards();
  // Two faces fill four slots, so slot 0 has exactly one partner: if it is neither 1 nor 2, it
  // must be 3. The slot chosen next then holds the other face.
  const int partner = deck[1] == deck[0] ? 1 : deck[2] == deck[0] ? 2 : 3;
  const int other = partner == 1 ? 2 : 1;
  using Pick = CardsMatchRules::PickResult;
  EXPECT_EQ(rules.Pick(0), Pick::First);
  EXPECT_EQ(rules.Pick(0), Pick::Ignored) << "the first card is not its own pair";
  // Slot 9 lies outside the deck of four and is ignored without disturbing the try in progress.
  EXPECT_EQ(rules.Pick(9), Pick::Ignored);
  EXPECT_EQ(rules.Pick(other), Pick::Second);
  EXPECT_EQ(rules.Pick(partner), Pick::Ignored) << "two cards are turned already";
  // The comparison also ends the try, which is why slot 0 counts as a first card again below.
  EXPECT_FALSE(rules.CheckIfTheCardsMatch());
  EXPECT_EQ(rules.Pick(0), Pick::First) << "a new try after the comparison";
  EXPECT_EQ(rules.Pick(partner), Pick::Second);
  EXPECT_TRUE(rules.CheckIfTheCardsMatch());
  ASSERT_EQ(rules.MatchIds().size(), 1u);
  EXPECT_EQ(rules.MatchIds()[0], EnumName(deck[0]));
  // The counter is separate from the picks: it is called twice here although only one pair was
  // turned, and it returns true when the count reaches the 2 pairs given to the constructor.
  EXPECT_FALSE(rules.CountCorrectGuess());
  EXPECT_TRUE(rules.CountCorrectGuess()) << "the second of two pairs ends the game";
}
