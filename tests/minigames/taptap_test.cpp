// Tap the treasures: the cells' odds and changes, what taps collect, the
// countdown and the payout.

#include <map>

#include "MinigamesWorld.h"

namespace {
using Type = TapTapPopup::ETapTileType;
}

TEST(TapTapOdds, DrawsMapToTheFiveTypes) {
  // Both ends of each band are tried, so a limit shifted by one is caught: 29 is still nothing
  // while 30 is already a skull.
  const std::pair<int, Type> cases[] = {{0, Type::None},   {29, Type::None},   {30, Type::Skull}, {59, Type::Skull},
                                        {60, Type::Coin},  {74, Type::Coin},   {75, Type::Nugget}, {89, Type::Nugget},
                                        {90, Type::Gem},   {99, Type::Gem}};
  for (const auto& [draw, type] : cases) EXPECT_EQ(TapTapRules::TypeForDraw(draw), type) << draw;
}

TEST(TapTapOdds, ManySeededDrawsFollowTheShares) {
  // The fixed seed gives the same draws on every run, so the shares cannot fail now and then by
  // chance.
  eng::Random::Shared().Seed(4242);
  std::map<Type, int> counts;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) ++counts[TapTapRules::TypeForDraw(TapTapTile::PickRandomInt(0, 100))];
  const std::pair<Type, double> shares[] = {
      {Type::None, 0.30}, {Type::Skull, 0.30}, {Type::Coin, 0.15}, {Type::Nugget, 0.15}, {Type::Gem, 0.10}};
  for (const auto& [type, share] : shares) {
    // For a share of 0.30 over 100000 draws the standard deviation is about 0.0015, so 0.006
    // allows some four of them and still catches a band that is one draw too wide, which would be
    // off by 0.01.
    EXPECT_NEAR(counts[type] / static_cast<double>(kDraws), share, 0.006) << static_cast<int>(type);
  }
  // The upper bound is exclusive.
  for (int i = 0; i < 1000; ++i) EXPECT_LT(TapTapTile::PickRandomInt(0, 100), 100);
}

// Starts each test on a floor with a purse of 100 coins, and offers helpers that open a game and
// tap cells of a chosen type.
class TapTap : public MinigamesWorld {
 protected:
  void SetUp() override {
    MinigamesWorld::SetUp();
    StartFloor();
    Player().D_PlayerCoins = 100;
  }

  // Returns null when the dialog did not open, so callers assert on it first. Pressing start
  // already uses up about 0.3 s of the game, which the waits in the tests allow for.
  TapTapPopup* StartGame() {
    auto* popup = Open<TapTapPopup>(PopupsTypes::TapTapPopup);
    if (popup == nullptr) return nullptr;
    PressStart();
    return popup;
  }

  // Taps one cell `times` times as it shows `type` now.
  void TapAs(TapTapPopup& popup, Type type, int times, int cell = 5) {
    TapTapTile* tile = popup.Tiles()[static_cast<std::size_t>(cell)];
    // The forced type holds until the cell's next change, so the taps follow at once with no
    // `Advance` between them.
    tile->ShowType(type);
    for (int i = 0; i < times; ++i) World().Tap(tile);
  }

  int HudCoins() { return std::stoi(HUD().CoinsLabel()->Text()); }
};

TEST_F(TapTap, ShowsTheRulesAndValuesAndGrowsTheGridAtTheStart) {
  auto* popup = Open<TapTapPopup>(PopupsTypes::TapTapPopup);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TopDescriptionLabel()->Text(), "You have 15 seconds to tap on as many treasures as possible.");
  EXPECT_EQ(popup->CoinValueLabel()->Text(), "+15");
  EXPECT_EQ(popup->NuggetValueLabel()->Text(), "+30");
  EXPECT_EQ(popup->GemValueLabel()->Text(), "+50");
  EXPECT_EQ(popup->TimerLabel()->Text(), "15");
  EXPECT_EQ(popup->CollectedCoinsLabel()->Text(), "0");
  // The grid is scaled to zero before the start, although its sixteen cells already exist.
  EXPECT_FLOAT_EQ(popup->GameContainer()->Rect().localScale.x, 0.0f);
  EXPECT_EQ(popup->Tiles().size(), 16u);
  // Cell names count from zero, so the sixteenth is 15.
  EXPECT_NE(World().Find("TapTile15"), nullptr);
  ClearSounds();
  PressStart();
  EXPECT_EQ(Plays(AudioEngine::Clips::Button), 1);
  EXPECT_FLOAT_EQ(popup->GameContainer()->Rect().localScale.x, 1.0f);
}

TEST_F(TapTap, CellsChangeEveryThreeQuartersOfASecondUntilTheTimeIsUp) {
  TapTapPopup* popup = StartGame();
  ASSERT_NE(popup, nullptr);
  auto snapshot = [popup] {
    std::vector<Type> types;
    for (TapTapTile* tile : popup->Tiles()) {
      types.push_back(tile->TileType());
      EXPECT_NE(tile->CellImage()->GetTexture(), nullptr) << "every cell shows its type's picture";
    }
    return types;
  };
  int changes = 0;
  auto last = snapshot();
  for (int step = 0; step < 40; ++step) {
    // Half of the 0.75 s between changes, so two changes never fall between the same two
    // snapshots; 40 steps of 0.375 s make 15 s.
    Advance(0.375f);
    const auto now = snapshot();
    changes += now != last;
    last = now;
  }
  // 15 s of play from the start (0.3 s in): twenty changes, then the cells froze.
  EXPECT_TRUE(popup->TimeIsUp());
  // A redraw may repeat the same picture or fall outside the snapshots, hence a little room below
  // twenty.
  EXPECT_GE(changes, 18);
  EXPECT_LE(changes, 20);
  // Three seconds would hold four more changes if the cells were still running.
  Advance(3.0f);
  EXPECT_EQ(snapshot(), last);
}

TEST_F(TapTap, TapsCollectAndTheTotalIsPaidAtTheEnd) {
  struct Case {
    const char* name;
    std::vector<std::pair<Type, int>> taps;
    int collected;
  };
  // Coins count 15, nuggets 30 and gems 50, so one of each gives 95 with the empty cell adding
  // nothing. In the last case two gems make 100, the skull sets it to 0 and the coin leaves 15.
  const Case cases[] = {
      {"no taps", {}, 0},
      {"ten taps on one gem", {{Type::Gem, 10}}, 500},
      {"one of each", {{Type::Coin, 1}, {Type::Nugget, 1}, {Type::Gem, 1}, {Type::None, 1}}, 95},
      {"a skull wipes out what came before", {{Type::Gem, 2}, {Type::Skull, 1}, {Type::Coin, 1}}, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TapTapPopup* popup = StartGame();
    ASSERT_NE(popup, nullptr);
    // Read again for each case, since the payouts of earlier cases stay in the purse.
    const int coins = Coins();
    for (const auto& [type, times] : c.taps) TapAs(*popup, type, times);
    EXPECT_EQ(popup->CollectedCoins(), c.collected);
    EXPECT_EQ(popup->CollectedCoinsLabel()->Text(), std::to_string(c.collected));
    EXPECT_EQ(popup->FinalRewardLabel()->Text(), std::to_string(c.collected));
    EXPECT_EQ(Coins(), coins) << "nothing is paid before the end";
    ClearSounds();
    // With the 0.3 s of the start this is 15.4 s: the time is up but the game has not ended. The
    // next 0.2 s cross the end, which comes half a second after the countdown.
    Advance(15.1f);
    EXPECT_FALSE(popup->HasEnded());
    Advance(0.2f);
    ASSERT_TRUE(popup->HasEnded());
    EXPECT_EQ(Coins(), coins + c.collected);
    // The payout always goes through the coin change (its pick-up sound), and
    // the end sound plays twice: the frame's and the game's own.
    EXPECT_EQ(Plays(AudioEngine::Clips::CoinPickup), 1);
    EXPECT_EQ(Plays(AudioEngine::Clips::EndGame), 2);
    Advance(6.0f);
    EXPECT_EQ(Coins(), coins + c.collected) << "paid once";
    EXPECT_EQ(HudCoins(), Coins()) << "the display counts up to the new total";
    CloseAllPopups();
  }
}

TEST_F(TapTap, ASkullInTheLastHalfSecondEmptiesThePayout) {
  TapTapPopup* popup = StartGame();
  ASSERT_NE(popup, nullptr);
  const int coins = Coins();
  TapAs(*popup, Type::Gem, 3);
  // 0.3 + 14.9 is 15.2 s, inside the half second when the cells have stopped but taps still count.
  Advance(14.9f);
  ASSERT_TRUE(popup->TimeIsUp());
  ASSERT_FALSE(popup->HasEnded());
  ClearSounds();
  // A cell other than the one used for the gems, so the 150 coins lost came from elsewhere on the
  // grid.
  TapAs(*popup, Type::Skull, 1, 2);
  EXPECT_EQ(Plays(AudioEngine::Clips::TaptapSkull), 1);
  EXPECT_EQ(popup->CollectedCoins(), 0);
  Advance(0.05f);
  EXPECT_GT(popup->Tiles()[2]->Cross()->Opacity(), 0.0f) << "the red cross shows over the skull";
  Advance(0.3f);
  EXPECT_FLOAT_EQ(popup->Tiles()[2]->Cross()->Opacity(), 0.0f);
  Advance(0.5f);
  ASSERT_TRUE(popup->HasEnded());
  EXPECT_EQ(Coins(), coins);
}

TEST_F(TapTap, TheCoinTalentAddsItsShareAndTheTickingStartsAtFiveLeft) {
  // The 10 works as a percentage: two gems collect 100 and pay 110.
  Talent(4, 10);
  TapTapPopup* popup = StartGame();
  ASSERT_NE(popup, nullptr);
  const int coins = Coins();
  TapAs(*popup, Type::Gem, 2);
  ClearSounds();
  // This reaches 9.9 s, just before the ticking; 0.2 s more makes 10.1 s, when the label shows 15
  // - 10 = 5.
  Advance(9.6f);
  EXPECT_EQ(World().Sounds().PlaysOf("TikTok").size(), 0u);
  Advance(0.2f);
  EXPECT_EQ(popup->TimerLabel()->Text(), "5");
  EXPECT_EQ(World().Sounds().PlaysOf("TikTok").size(), 1u);
  Advance(6.0f);
  ASSERT_TRUE(popup->HasEnded());
  EXPECT_EQ(Coins(), coins + 110);
}
