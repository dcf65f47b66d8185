#pragma once
// A haunted-house floor with the three minigame dialogs registered the way the
// program registers them, and helpers to open one and to play it by tapping.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "combat/CombatWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "minigames/CardsMatchPopup.h"
#include "minigames/TapTapPopup.h"
#include "minigames/TapTapTile.h"
#include "minigames/TriviaPopup.h"
#include "scrolls/ScrollsManager.h"

class MinigamesWorld : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    Wire();
  }

  void TearDown() override {
    for (auto type : {PopupsTypes::TriviaPopup, PopupsTypes::CardsMatchPopup, PopupsTypes::TapTapPopup}) {
      PopupsManager::UnregisterTemplate(type);
    }
    CombatWorld::TearDown();
  }

  static void Wire() {
    TriviaPopup::RegisterTemplate();
    CardsMatchPopup::RegisterTemplate();
    TapTapPopup::RegisterTemplate();
  }

  // Opens a dialog by type with no extra data (as the debug panel does) and lets it grow in.
  template <class T>
  T* Open(PopupsTypes type) {
    auto* popup = dynamic_cast<T*>(Popups().OpenPopup(type));
    EXPECT_NE(popup, nullptr);
    Advance(0.4f);
    return popup;
  }

  void PressStart() {
    Tap("StartGameButton");
    Advance(0.3f);
  }

  int Coins() { return Player().D_PlayerCoins; }
  int ScrollCount(ScrollDataIdentifier kind) { return ScrollsManager::Ensure().GetScrollCount(kind); }

  // The slots of the two cards of each face, in face order.
  static std::vector<std::pair<int, int>> Pairs(const CardsMatchPopup& popup) {
    std::vector<std::pair<int, int>> pairs;
    const auto& deck = popup.GameCards();
    for (std::size_t i = 0; i < deck.size(); ++i) {
      for (std::size_t j = i + 1; j < deck.size(); ++j) {
        if (deck[i] == deck[j]) pairs.emplace_back(static_cast<int>(i), static_cast<int>(j));
      }
    }
    return pairs;
  }

  // Taps two card slots by name and lets the comparison run out.
  void TurnTwo(int a, int b) {
    Tap(std::to_string(a));
    Tap(std::to_string(b));
    Advance(0.9f);
  }

  static std::string ShotPath(const std::string& name) {
    const char* dir = std::getenv("GH_SHOT_DIR");
    const std::filesystem::path folder =
        dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(folder);
    return (folder / ("minigames_" + name + ".png")).string();
  }
};
