// Keyboard and controller play over the real floor and its dialogs.

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "dungeon/DungeonWorld.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Input.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/SettingsKey.h"

namespace {

class KeyboardPlayTest : public DungeonWorld {
 protected:
  void SetUp() override {
    DungeonWorld::SetUp();
    StartOpenFloor("TheHauntedHouse", 1);
    // Stands in for the settings dialog where this build has none of its own yet.
    if (!PopupsManager::HasTemplate(PopupsTypes::SettingsPopup)) {
      PopupsManager::RegisterTemplate(PopupsTypes::SettingsPopup,
                                      [] { return std::make_unique<BasePopup>("SettingsPopup"); });
      registered_ = true;
    }
    SettingsKey::Install();
  }
  void TearDown() override {
    if (registered_) PopupsManager::UnregisterTemplate(PopupsTypes::SettingsPopup);
    DungeonWorld::TearDown();
  }
  size_t Open() const { return PopupsManager::Instance()->OpenPopups().size(); }
  bool registered_ = false;
};

// Where a widget sits: its own name, or its cell's for the board's buttons.
std::string Place(eng::Node* n) {
  // Board buttons share one name, so the cell's name tells them apart; a TileButton without a
  // parent keeps its own.
  return n->Name() == "TileButton" && n->Parent() ? n->Parent()->Name() : n->Name();
}

TEST_F(KeyboardPlayTest, TheFloorReadsTopToBottomAndADialogTakesTheFocusAlone) {
  // Must live through the whole test: the key presses below move the focus that it reports.
  eng::FocusNavigator focus;
  std::vector<std::string> order;
  // The nodes are kept beside their names because the check of the last one needs its parent.
  const std::vector<eng::Node*> nodes = eng::FocusNavigator::Candidates();
  for (eng::Node* n : nodes) order.push_back(Place(n));
  ASSERT_GE(order.size(), 3u);
  EXPECT_EQ(order.front(), "SettingsButton") << "the top bar comes first";
  EXPECT_EQ(nodes.back()->Parent()->Name(), "BottomBar") << "the bottom bar last";
  std::vector<std::string> cells;
  for (const auto& name : order) {
    // Picks out the board cells by their two-character names that start with a digit. The cast is
    // needed because std::isdigit is undefined for negative char values.
    if (name.size() == 2 && std::isdigit(static_cast<unsigned char>(name[0]))) cells.push_back(name);
  }
  EXPECT_FALSE(cells.empty());
  // Names of equal length compare by first character and then by second, so a plain text sort is
  // enough here.
  EXPECT_TRUE(std::is_sorted(cells.begin(), cells.end())) << "the board's cells in reading order";

  // Down from the gear goes onto the board.
  eng::Input::Key("Tab");
  eng::Input::Key("Down");
  ASSERT_NE(focus.Focused(), nullptr);
  EXPECT_EQ(focus.Focused()->Name(), "TileButton");

  int confirmed = 0;
  Message ask;
  ask.Title = "Leave?";
  ask.ButtonConfirmText = "Go";
  // Without a confirm action the message would offer its cancel button only, and the list of two
  // below would not hold.
  ask.ConfirmCall([&confirmed] { ++confirmed; });
  PopupsManager::Instance()->OpenPopup(PopupsTypes::MessagePopup, ask);
  Advance(0.4f);
  std::vector<std::string> dialog;
  for (eng::Node* n : eng::FocusNavigator::Candidates()) dialog.push_back(Place(n));
  // Comparing the whole list shows that no button of the floor can be focused while the dialog is
  // up.
  EXPECT_EQ(dialog, (std::vector<std::string>{"ConfirmButton", "CancelButton"}));
  eng::Input::Key("Right");  // the ring comes to the dialog
  EXPECT_EQ(Place(focus.Focused()), "ConfirmButton");
  eng::Input::Key("Return");
  // Confirming leaves the dialog open, which is why Tab can still move on to the cancel button for
  // Space to press.
  EXPECT_EQ(confirmed, 1);
  eng::Input::Key("Tab");
  eng::Input::Key("Space");
  Advance(0.4f);
  EXPECT_TRUE(PopupsManager::Instance()->OpenPopups().empty()) << "the second button closed it";
}

TEST_F(KeyboardPlayTest, StartOpensTheSettingsOnceAndNotOverAnotherDialog) {
  eng::Input::Key("Menu");
  ASSERT_EQ(Open(), 1u);
  eng::Input::Key("Menu");
  EXPECT_EQ(Open(), 1u) << "a second press opens no second dialog";

  CloseAllPopups();
  PopupsManager::Instance()->OpenPopup(PopupsTypes::MessagePopup, Message{});
  const size_t before = Open();
  // The result and the count are checked together: the press reports a refusal, and nothing was
  // opened.
  EXPECT_FALSE(SettingsKey::Press());
  EXPECT_EQ(Open(), before);
}

}  // namespace
