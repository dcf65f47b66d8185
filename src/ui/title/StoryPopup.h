#pragma once
// The story book: a cover and one lore page per dungeon and difficulty. Opened with a
// StoryPageDetails (the page of that dungeon and difficulty) or with nothing (the cover).
// Next and previous turn the pages and wrap around at both ends.

#include <any>
#include <vector>

#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Label;
}  // namespace eng
class StoryPage;

class StoryPopup : public BasePopup {
 public:
  StoryPopup();

  // Registers the dialog as the template of PopupsTypes::StoryPopup.
  static void RegisterTemplate();

  void Open(const std::any& extraData) override;
  void OnNextPageButtonPressed();
  void OnPreviousPageButtonPressed();
  void OpenPage(int index);

  int OpenPageIndex() const { return _openPageIndex; }
  int PageCount() const { return static_cast<int>(_pagesList.size()); }
  // Entry 0 is the cover (no StoryPage: nullptr).
  StoryPage* PageAt(int index) const;
  eng::Node* PageNodeAt(int index) const;

 private:
  std::vector<eng::Node*> _pagesList;
  std::vector<StoryPage*> _storyPagesList;
  int _openPageIndex = 0;
  eng::Label* _pageNumberLabel = nullptr;
};
