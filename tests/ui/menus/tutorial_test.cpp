// The guide: its ten pages, the page buttons that wrap around, the review
// button, and the one-time openers.

#include "MenusWorld.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

// Exercises the guide dialog: the page its opening argument selects, the wrap-around of its page
// buttons, the content of its pages, the store link, and the one-time opener that stores a mark
// once the guide has been shown. The dialog holds all its pages at once with one of them active,
// and a page's index is the value of its Pages entry.
class Tutorial : public MenusWorld {};

TEST_F(Tutorial, OpensOnTheAskedPageAndWrapsAtBothEnds) {
  struct Case {
    // std::any does no conversions, so the enum, the int and the string reach the dialog as
    // different types, and each needs its own handling there.
    std::any extra;
    int opened;      // page shown after opening
    bool next;       // then Next (else Previous)
    int after;
  };
  // Page indices run from 0 to this value; Next on it leads to 0, and Previous on 0 leads back to
  // it.
  const int last = TutorialPopup::kPageCount - 1;
  const Case cases[] = {
      {TutorialPopup::Pages::LeaveReview, last, true, 0},
      {TutorialPopup::Pages::Intro, 0, false, last},
      {TutorialPopup::Pages::Combat1, 1, true, 2},
      {TutorialPopup::Pages::Combat3, 3, false, 2},
      {static_cast<int>(TutorialPopup::Pages::Scrolls), 6, true, 7},  // the page's index serves too
      {std::string("Shop"), 0, true, 1},                               // anything else: the first page
      {99, 0, false, last},                                            // no such page: unchanged
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened);
    ClearSounds();
    auto* guide = Open<TutorialPopup>(PopupsTypes::TutorialPopup, c.extra);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(Plays("Button"), 1);
    EXPECT_EQ(guide->OpenPageIndex(), c.opened);
    // Opening and turning a page each play the sound once, so the count starts again in between.
    ClearSounds();
    TapNode(c.next ? guide->NextPageButton() : guide->PreviousPageButton());
    EXPECT_EQ(guide->OpenPageIndex(), c.after);
    EXPECT_EQ(Plays("Button"), 1);
    int shown = 0;
    // Checks each page against the expected index; the total below also catches an index outside
    // the list, which would leave no page active.
    for (std::size_t i = 0; i < guide->PagesList().size(); ++i) {
      shown += guide->PagesList()[i]->ActiveSelf() ? 1 : 0;
      EXPECT_EQ(guide->PagesList()[i]->ActiveSelf(), static_cast<int>(i) == c.after);
    }
    EXPECT_EQ(shown, 1);
    guide->CloseAndDestroy();
    Advance(0.4f);
  }
}

TEST_F(Tutorial, EveryPageIsFinishedAndRendered) {
  auto* guide = Open<TutorialPopup>(PopupsTypes::TutorialPopup, TutorialPopup::Pages::Intro);
  ASSERT_EQ(guide->PagesList().size(), static_cast<std::size_t>(TutorialPopup::kPageCount));
  // The guide starts at Intro, page 0, and moves one page at the end of each pass, so page i is
  // the active one in pass i.
  for (int i = 0; i < TutorialPopup::kPageCount; ++i) {
    SCOPED_TRACE(i);
    eng::Node* page = guide->PagesList()[static_cast<std::size_t>(i)];
    EXPECT_TRUE(page->ActiveSelf());
    int pictures = 0;
    for (std::size_t k = 0; k < page->ChildCount(); ++k) {
      // Looks at the page's direct children only; a picture nested deeper would not be counted.
      if (auto* picture = dynamic_cast<eng::Image*>(page->Child(k)); picture && picture->Name() == "Picture") {
        ++pictures;
        EXPECT_NE(picture->GetTexture(), nullptr) << "every picture is one of the game's";
      }
    }
    EXPECT_GE(pictures, 1);
    auto* body = dynamic_cast<eng::Label*>(page->FindChild("Body"));
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->PlainText().size(), 60u);
    // Fitting alone could be reached by shrinking the text, so the size limit below belongs with
    // it.
    EXPECT_TRUE(body->Layout().fits) << "the text fits its page";
    EXPECT_GE(body->Layout().fontSize, 36.0f);
    Shot("tutorial_page_" + std::to_string(i));
    guide->OnNextPageButtonPressed();
  }
}

TEST_F(Tutorial, ReviewButtonOpensTheStorePage) {
  auto* guide = Open<TutorialPopup>(PopupsTypes::TutorialPopup, TutorialPopup::Pages::LeaveReview);
  TapNamed("ReviewButton");
  EXPECT_EQ(opened_, std::vector<std::string>{GH_STORE_URL});
  EXPECT_EQ(Top<TutorialPopup>(), guide);
}

TEST_F(Tutorial, ShowOnceMarksThePageOnlyWhenItOpens) {
  TutorialData& seen = Game().Data().D_Tutorial;
  // No guide to show: nothing is used up.
  PopupsManager::UnregisterTemplate(PopupsTypes::TutorialPopup);
  // The mark is named by a pointer to member, so the same opener can serve other pages with their
  // own marks. The result tells whether the guide opened.
  EXPECT_FALSE(TutorialPopup::ShowOnce(TutorialPopup::Pages::Shop, &TutorialData::D_ShopTutorialSeen));
  EXPECT_FALSE(seen.D_ShopTutorialSeen);

  TutorialPopup::RegisterTemplate();
  EXPECT_TRUE(TutorialPopup::ShowOnce(TutorialPopup::Pages::Shop, &TutorialData::D_ShopTutorialSeen));
  ASSERT_NE(Top<TutorialPopup>(), nullptr);
  EXPECT_EQ(Top<TutorialPopup>()->OpenPageIndex(), static_cast<int>(TutorialPopup::Pages::Shop));
  Game().LoadPlayerData();
  EXPECT_TRUE(Game().Data().D_Tutorial.D_ShopTutorialSeen) << "saved at once";
  // The opened guide has to go first, or the last check would find it instead of proving that
  // nothing new opened.
  CloseAllPopups();
  EXPECT_FALSE(TutorialPopup::ShowOnce(TutorialPopup::Pages::Shop, &TutorialData::D_ShopTutorialSeen));
  EXPECT_EQ(Top<TutorialPopup>(), nullptr);
}
