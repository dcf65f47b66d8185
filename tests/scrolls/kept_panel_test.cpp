// A closed scrolls dialog's panel serves the next dialog: it must open as a
// panel built for it would, with nothing of the last dialog's choice or cast.

#include "ScrollsWorld.h"
#include "support/NodeDump.h"

class KeptPanel : public ScrollsWorld {
 protected:
  void SetUp() override {
    ScrollsWorld::SetUp();
    Game().Data().D_Tutorial.D_ScrollsTutorialSeen = true;
  }
  // The dialog's tree once it has opened and settled.
  std::vector<std::string> Settled(ScrollsPopup& popup) {
    World().Frames(30);
    return Dump(popup);
  }
};

TEST_F(KeptPanel, ADialogOnAKeptPanelOpensAsOnANewOne) {
  StartFloor();
  Give(ScrollDataIdentifier::Healing, 2);
  Give(ScrollDataIdentifier::Fire, 1);

  ScrollsPopup* first = OpenScrolls();
  ASSERT_NE(first, nullptr);
  const eng::Node* panel = first->CastScrollButton()->Parent();
  const std::vector<std::string> fresh = Settled(*first);
  // Everything a dialog changes: a choice (frame and sparks), a refused cast's
  // text, a cast whose effect is cut short by the close, presses.
  World().Tap(first->ButtonFor(ScrollDataIdentifier::Fire));
  World().Tap(first->ButtonFor(ScrollDataIdentifier::Healing));
  World().Frames(5);
  first->MagicBlockedMessage()->SetActive(true);
  World().Tap(first->CastScrollButton());
  World().Frames(3);
  ASSERT_TRUE(first->IsCasting());
  first->CloseAndDestroy();
  CloseAllPopups();
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Healing), 2);

  ScrollsPopup* second = OpenScrolls();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->CastScrollButton()->Parent(), panel) << "the panel was built again";
  const std::vector<std::string> renewed = Settled(*second);
  ASSERT_EQ(renewed.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(renewed[i], fresh[i]);

  // The kept panel casts like a new one.
  World().Tap(second->ButtonFor(ScrollDataIdentifier::Healing));
  EXPECT_TRUE(second->ButtonFor(ScrollDataIdentifier::Healing)->SelectedFrame()->ActiveSelf());
  World().Tap(second->CastScrollButton());
  Advance(1.5f);
  EXPECT_EQ(Scrolls().GetScrollCount(ScrollDataIdentifier::Healing), 1);
  EXPECT_TRUE(Popups().OpenPopups().empty());
}
