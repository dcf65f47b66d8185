#pragma once
// The paged guide. The settings dialog opens it on its first page; the floor,
// the fights, the scrolls dialog and the town open it once each on the page
// about what the player meets for the first time (ShowOnce). The page buttons
// wrap around at both ends.

#include <any>
#include <vector>

#include "engine/scene/Routine.h"
#include "state/TutorialData.h"
#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Label;
}  // namespace eng

class TutorialPopup : public BasePopup {
 public:
  // The value is the page's index in the page list.
  enum class Pages : int {
    Intro = 0,
    Combat1 = 1,
    Combat2 = 2,
    Combat3 = 3,
    PortalStone = 4,
    Shop = 5,
    Scrolls = 6,
    FirstTimeDungeon = 7,
    FirstTimeDungeon2 = 8,
    LeaveReview = 9,
  };
  static constexpr int kPageCount = 10;

  TutorialPopup();
  ~TutorialPopup() override;

  // Registers the dialog as the template of PopupsTypes::TutorialPopup.
  static void RegisterTemplate();

  // Opens the guide on `page` the first time only: when the flag is still clear
  // and the guide exists, the flag is set and saved, then the guide opens.
  // Nothing is consumed when the guide cannot open. True when it opened.
  static bool ShowOnce(Pages page, bool TutorialData::*seenFlag);
  // The same after `seconds` of game time, on `owner`'s routines (so the page
  // is not shown when the owner is gone by then).
  static void ShowOnceAfter(eng::Node& owner, float seconds, Pages page, bool TutorialData::*seenFlag);

  // Extra data: a Pages value (or its index as an int) opens that page;
  // anything else keeps the current page.
  void Open(const std::any& extraData) override;

  void OnNextPageButtonPressed();
  void OnPreviousPageButtonPressed();
  void OnReviewButtonPressed();
  // Shows page `index` alone; an index outside the list changes nothing.
  void OpenPage(int index);

  int OpenPageIndex() const { return _openPageIndex; }
  const std::vector<eng::Node*>& PagesList() const { return _pagesList; }
  eng::Button* NextPageButton() const { return _nextPageButton; }
  eng::Button* PreviousPageButton() const { return _previousPageButton; }
  eng::Button* ReviewButton() const { return _reviewButton; }

 private:
  static eng::Routine ShowOnceLater(float seconds, Pages page, bool TutorialData::*seenFlag);

  std::vector<eng::Node*> _pagesList;
  int _openPageIndex = 0;
  eng::Label* _pageNumberLabel = nullptr;
  eng::Button* _nextPageButton = nullptr;
  eng::Button* _previousPageButton = nullptr;
  eng::Button* _reviewButton = nullptr;
};
