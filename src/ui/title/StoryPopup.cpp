/*
 * Builds every page of the book up front and shows one at a time. The constructor loads the texts
 * and fills two lists that share their indices: one holds the nodes to switch on and off, the
 * other the same pages as StoryPage, with null for the cover. Open refreshes the pages from the
 * save data and picks the starting one; the buttons then move through OpenPage, which alone
 * changes the open index.
 */
#include "ui/title/StoryPopup.h"

#include <string>

#include "audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/StoryPageDetails.h"
#include "ui/title/StoryLore.h"
#include "ui/title/StoryPage.h"

namespace {
constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1760.0f;
constexpr float kNavY = 1640.0f;

// Without a cover row the title falls back to a fixed one and the text below stays empty. The
// caller gets the node only to list it; it is a child of `pages`.
eng::Node* BuildCover(eng::Node& pages, const StoryLoreEntry* cover) {
  auto* page = pages.AddChild<eng::Node>("StoryCover");
  page->Rect().Stretch();
  auto* logo = page->AddChild<eng::Image>("CoverLogo");
  logo->SetTexture("Textures/UI/Logo");
  logo->SetPreserveAspect(true);
  logo->SetRaycastTarget(false);
  logo->Rect().anchorMin = logo->Rect().anchorMax = {0.5f, 0.0f};
  logo->Rect().anchoredPosition = {0.0f, 420.0f};
  logo->Rect().sizeDelta = {440.0f, 440.0f};
  auto* title = popup_style::Text(*page, "CoverTitleLabel", 720.0f, 130.0f, 76.0f, popup_style::kTitleColor);
  title->SetFontPath(popup_style::kTitleFont);
  title->SetText(cover != nullptr ? cover->title : std::string("The Book of Grimhollow"));
  auto* body = popup_style::Text(*page, "CoverLabel", 880.0f, 520.0f, 42.0f, popup_style::kBodyColor);
  body->SetWrap(true);
  body->SetText(cover != nullptr ? cover->lore : std::string());
  return page;
}
}  // namespace

StoryPopup::StoryPopup() : BasePopup("StoryPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  auto* pages = panel->AddChild<eng::Node>("Pages");
  pages->Rect().Stretch();

  // The book lives only as long as this constructor. Find and Cover may return null for a missing
  // row; the page is still built, so a gap in the table never shifts the numbering.
  const StoryLore lore = StoryLore::Load();
  _pagesList.push_back(BuildCover(*pages, lore.Cover()));
  // Keeps both lists aligned; loops over this list must start at 1.
  _storyPagesList.push_back(nullptr);
  // The order fixes the page numbers: with dungeons counted from 0, a page's index is dungeon * 5
  // + difficulty, so the third dungeon at difficulty 4 is page 14.
  for (const auto& [type, name] : EnumEntriesOf<Dungeons::DungeonType>()) {
    for (int difficulty = 1; difficulty <= StoryLore::kDifficulties; ++difficulty) {
      auto* page = pages->AddChild<StoryPage>(type, difficulty, lore.Find(type, difficulty));
      _pagesList.push_back(page);
      _storyPagesList.push_back(page);
    }
  }

  // The two buttons stand 640 apart and are 300 wide, which leaves 340 between them for the page
  // number's 300.
  auto* previous = popup_style::TextButton(*panel, "PreviousPageButton", "Previous", {0.0f, 0.0f}, {300.0f, 140.0f});
  previous->Rect().anchorMin = previous->Rect().anchorMax = {0.5f, 0.0f};
  previous->Rect().anchoredPosition = {-320.0f, kNavY};
  previous->OnClick.Subscribe([this] { OnPreviousPageButtonPressed(); });
  auto* next = popup_style::TextButton(*panel, "NextPageButton", "Next", {0.0f, 0.0f}, {300.0f, 140.0f});
  next->Rect().anchorMin = next->Rect().anchorMax = {0.5f, 0.0f};
  next->Rect().anchoredPosition = {320.0f, kNavY};
  next->OnClick.Subscribe([this] { OnNextPageButtonPressed(); });
  _pageNumberLabel = panel->AddChild<eng::Label>("PageNumberLabel");
  _pageNumberLabel->Rect().anchorMin = _pageNumberLabel->Rect().anchorMax = {0.5f, 0.0f};
  _pageNumberLabel->Rect().anchoredPosition = {0.0f, kNavY};
  _pageNumberLabel->Rect().sizeDelta = {300.0f, 80.0f};
  _pageNumberLabel->SetFontSize(40.0f);
  _pageNumberLabel->SetColor(popup_style::kBodyColor);
  _pageNumberLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  X_Button = popup_style::CloseButton(*panel);
}

// Null means the cover as well as an index out of range; PageNodeAt tells the two apart.
StoryPage* StoryPopup::PageAt(int index) const {
  return index >= 0 && index < static_cast<int>(_storyPagesList.size()) ? _storyPagesList[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

eng::Node* StoryPopup::PageNodeAt(int index) const {
  return index >= 0 && index < static_cast<int>(_pagesList.size()) ? _pagesList[static_cast<std::size_t>(index)] : nullptr;
}

void StoryPopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  const StoryPageDetails* details = ExtraAs<StoryPageDetails>(extraData);
  AudioEngine::Play(AudioEngine::Clips::Button);
  // Done at every opening, so progress made since the last one shows. All pages are set up here
  // because turning a page only switches nodes.
  for (std::size_t i = 1; i < _storyPagesList.size(); ++i) _storyPagesList[i]->Setup(this);
  // The cover remains the target when no details are given or when they match no page, such as
  // difficulty 6.
  int target = 0;
  if (details != nullptr) {
    for (std::size_t i = 1; i < _storyPagesList.size(); ++i) {
      if (_storyPagesList[i]->DungeonType() == details->dungeon &&
          _storyPagesList[i]->PageDifficulty() == details->difficulty) {
        target = static_cast<int>(i);
        break;
      }
    }
  }
  OpenPage(target);
}

void StoryPopup::OpenPage(int index) {
  // An index out of range is ignored and the current page stays open.
  if (index < 0 || index >= static_cast<int>(_pagesList.size())) return;
  for (eng::Node* page : _pagesList) page->SetActive(false);
  _pagesList[static_cast<std::size_t>(index)]->SetActive(true);
  _openPageIndex = index;
  // The total leaves out the cover: with 26 nodes, index 14 reads "14 / 25", and the cover itself
  // has no number.
  _pageNumberLabel->SetText(index == 0 ? std::string() : std::to_string(index) + " / " +
                                                            std::to_string(_pagesList.size() - 1));
}

void StoryPopup::OnNextPageButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  const int count = static_cast<int>(_pagesList.size());
  if (count == 0) return;
  // From the last page, 25 of 26 nodes, 25 + 1 reaches the count and leads back to the cover.
  OpenPage(_openPageIndex + 1 >= count ? 0 : _openPageIndex + 1);
}

void StoryPopup::OnPreviousPageButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  const int count = static_cast<int>(_pagesList.size());
  if (count == 0) return;
  // From the cover this goes to the last page, count - 1.
  OpenPage(_openPageIndex <= 0 ? count - 1 : _openPageIndex - 1);
}

void StoryPopup::RegisterTemplate() {
  // Registers a maker, not a finished dialog: the table is read and the pages are built each time
  // it is called.
  PopupsManager::RegisterTemplate(PopupsTypes::StoryPopup, [] { return std::make_unique<StoryPopup>(); });
}
