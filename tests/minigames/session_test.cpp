// A whole session on a real floor: the quest cell is reached by tapping a way
// to it from the entrance, it opens its minigame, and every game is played to a
// win and to a loss (the rest opened the way the debug panel opens them), one
// closed in the middle. The save written afterwards holds exactly the prizes.

#include <deque>
#include <map>

#include "MinigamesWorld.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/QuestTile.h"
#include "state/Inventory.h"
#include "state/SaveFile.h"

namespace {
// Cells a way to the quest may cross without a fight or a hazard.
bool Harmless(TileTypes kind) {
  return kind == TileTypes::Empty || kind == TileTypes::Treasure || kind == TileTypes::Scroll ||
         kind == TileTypes::Quest;
}
}  // namespace

class MinigamesSession : public MinigamesWorld {
 protected:
  // Boots seeds from `first` on until the first floor has a quest cell that a
  // way of harmless cells joins to the entrance; returns that way (entrance excluded).
  std::vector<Tile*> FloorWithReachableQuest(uint32_t first) {
    for (uint32_t seed = first; seed < first + 60; ++seed) {
      Boot({}, seed);
      Wire();
      Game().Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
      StartFloor(1);
      auto way = WayToQuest();
      if (!way.empty()) return way;
    }
    ADD_FAILURE() << "no seed gave a floor with a reachable quest cell";
    return {};
  }

  std::vector<Tile*> WayToQuest() {
    DungeonEngine& engine = *DungeonEngine::Instance();
    Tile* entrance = engine.Entrance();
    std::map<Tile*, Tile*> from{{entrance, nullptr}};
    std::deque<Tile*> open{entrance};
    while (!open.empty()) {
      Tile* tile = open.front();
      open.pop_front();
      if (tile->TileType() == TileTypes::Quest) {
        std::vector<Tile*> way;
        for (Tile* t = tile; t != entrance; t = from[t]) way.insert(way.begin(), t);
        return way;
      }
      for (Tile* next : engine.GetListOfSurroundingTilesName(tile)) {
        if (from.count(next) != 0 || !Harmless(next->TileType())) continue;
        from[next] = tile;
        open.push_back(next);
      }
    }
    return {};
  }

  MinigamePopup* Top() {
    return Popups().OpenPopups().empty() ? nullptr : dynamic_cast<MinigamePopup*>(Popups().OpenPopups().back());
  }

  // Plays the open game to a win (true) or a loss; what it pays goes into the expectations.
  void Play(MinigamePopup* game, bool win) {
    ASSERT_NE(game, nullptr);
    PressStart();
    if (auto* cards = dynamic_cast<CardsMatchPopup*>(game)) {
      if (win) {
        const auto pair = Pairs(*cards).front();
        TurnTwo(pair.first, pair.second);
        ++scrolls_[cards->GameCards()[static_cast<std::size_t>(pair.first)]];
      }
      Advance(21.0f);
    } else if (auto* taps = dynamic_cast<TapTapPopup*>(game)) {
      for (int round = 0; round < 6; ++round) {
        for (TapTapTile* tile : taps->Tiles()) {
          if (tile->TileType() == TapTapPopup::ETapTileType::Gem) Tap(tile->Name());
        }
        Advance(TapTapPopup::RotSpeed);
      }
      Advance(9.0f);
      // A loss: a skull is the last thing tapped.
      if (!win) {
        TapTapTile* skull = nullptr;
        for (int guard = 0; skull == nullptr && guard < 20; ++guard) {
          for (TapTapTile* tile : taps->Tiles()) {
            if (tile->TileType() == TapTapPopup::ETapTileType::Skull) skull = tile;
          }
          if (skull == nullptr) Advance(TapTapPopup::RotSpeed);
        }
        ASSERT_NE(skull, nullptr);
        Advance(0.0f);
        if (!taps->TimeIsUp()) Tap(skull->Name());
        while (!taps->TimeIsUp()) Advance(0.1f);
        if (skull->TileType() == TapTapPopup::ETapTileType::Skull) Tap(skull->Name());
        EXPECT_EQ(taps->CollectedCoins(), 0);
      }
      Advance(7.0f);
      coins_ += taps->CollectedCoins();
    } else if (auto* trivia = dynamic_cast<TriviaPopup*>(game)) {
      const TriviaDataRecord& question = *trivia->TriviaData();
      int option = question.CorrectOptionIndex();
      if (!win) option = (option + 1) % TriviaPopup::kOptions;
      if (win) {
        const TreasureDataRecord& prize = *trivia->RewardData();
        const auto item = prize.Identifier() == TreasureDataIdentifier::Potion  ? TownItemsRoot::Potion
                          : prize.Identifier() == TreasureDataIdentifier::Tonic ? TownItemsRoot::Tonic
                                                                                : TownItemsRoot::Shield;
        if (prize.ConvertsInCoins()) {
          coins_ += trivia->RewardCoins();
        } else {
          items_[item] = std::min(items_[item] + trivia->RewardQuantity(), Inventory::Instance()->GetMaxCarry(item));
        }
      }
      Tap("Option" + std::to_string(option) + "Button");
      Advance(0.5f);
    }
    EXPECT_TRUE(game->HasEnded());
    EXPECT_TRUE(game->EndButtonsContainer()->ActiveSelf());
    Tap("ContinueButton");
    Advance(0.5f);
  }

  int coins_ = 0;
  std::map<TownItemsRoot, int> items_;
  std::map<ScrollDataIdentifier, int> scrolls_;
};

TEST_F(MinigamesSession, EveryGameWonAndLostOnARealFloorAndTheSaveHoldsThePrizes) {
  const std::vector<Tile*> way = FloorWithReachableQuest(1);
  ASSERT_FALSE(way.empty());
  auto* quest = static_cast<QuestTile*>(way.back());
  for (Tile* tile : way) Tap(tile->CellName());
  Advance(0.5f);
  ASSERT_TRUE(quest->IsRevealed());
  ASSERT_TRUE(Popups().OpenPopups().empty()) << "revealing the quest opens nothing yet";

  // The prizes start counting once the way there has been walked.
  PlayerData& player = Player();
  coins_ = player.D_PlayerCoins;
  items_ = {{TownItemsRoot::Potion, player.D_PlayerPotions},
            {TownItemsRoot::Tonic, player.D_PlayerTonics},
            {TownItemsRoot::Shield, player.D_PlayerDefense}};
  for (ScrollDataIdentifier kind : CardsMatchPopup::kFaces) scrolls_[kind] = ScrollCount(kind);

  Tap(quest->CellName());
  Advance(0.4f);
  MinigamePopup* first = Top();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(quest->QuestStarted());
  Play(first, true);
  Tap(quest->CellName());
  Advance(0.4f);
  EXPECT_EQ(Top(), nullptr) << "the quest cell starts one game only";

  // The others, and every loss, through the debug entry points.
  const std::pair<PopupsTypes, bool> games[] = {
      {PopupsTypes::TriviaPopup, true},     {PopupsTypes::TriviaPopup, false},
      {PopupsTypes::CardsMatchPopup, true}, {PopupsTypes::CardsMatchPopup, false},
      {PopupsTypes::TapTapPopup, true},     {PopupsTypes::TapTapPopup, false},
  };
  for (const auto& [type, win] : games) {
    SCOPED_TRACE(EnumName(type));
    Play(Open<MinigamePopup>(type), win);
  }

  // One closed in the middle pays nothing.
  auto* closed = Open<TapTapPopup>(PopupsTypes::TapTapPopup);
  ASSERT_NE(closed, nullptr);
  PressStart();
  closed->Tiles()[0]->ShowType(TapTapPopup::ETapTileType::Gem);
  Tap(closed->Tiles()[0]->Name());
  Tap("CloseButton");
  Advance(20.0f);
  EXPECT_TRUE(Popups().OpenPopups().empty());

  for (const auto& [kind, count] : scrolls_) EXPECT_EQ(ScrollCount(kind), count) << EnumName(kind);

  // Leaving the floor saves; the file holds exactly what the games paid.
  Game().ExitDungeon();
  Advance(4.0f);
  const auto saved = SaveFile::Read(Game().DataFilePath());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->D_Player.D_PlayerCoins, coins_);
  EXPECT_EQ(saved->D_Player.D_PlayerPotions, items_[TownItemsRoot::Potion]);
  EXPECT_EQ(saved->D_Player.D_PlayerTonics, items_[TownItemsRoot::Tonic]);
  EXPECT_EQ(saved->D_Player.D_PlayerDefense, items_[TownItemsRoot::Shield]);
}
