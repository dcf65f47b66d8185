/*
 * Shows a paged guide built from the constant table kPages. The constructor turns each entry into
 * a page node, and OpenPage makes one of them visible, while the buttons only choose an index.
 * Pages values, table entries and the nodes in _pagesList share that index, so their order must
 * stay the same. ShowOnce serves hints that should appear a single time: it checks, sets and saves
 * a seen flag, then has the manager open the dialog, whose Open reads the wanted page from the
 * extra data. ShowOnceAfter does the same after a delay.
 */
#include "ui/menus/TutorialPopup.h"

#include <exception>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/menus/StorePage.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {

constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1640.0f;
constexpr float kPictureTop = 200.0f;
constexpr float kPictureSize = 440.0f;
constexpr float kPairSize = 400.0f;
constexpr float kBodyTop = 700.0f;
// The text area runs from 700 to 1380 below the panel's top, which is 560 below its centre. The
// page buttons begin at 680 - 70 = 610, so 50 units stay free; a higher text area would run into
// them.
constexpr float kBodyHeight = 680.0f;
constexpr float kBodySize = 48.0f;
constexpr float kButtonsY = 680.0f;  // from the panel's centre

// Holds bare pointers to string literals, which live as long as the program, so the table can be
// constexpr and nothing has to be freed.
struct PageContent {
  const char* title;
  const char* pictureA;
  const char* pictureB;  // nullptr: one large picture
  const char* body;
};

// One entry per TutorialPopup::Pages value, in order.
constexpr PageContent kPages[TutorialPopup::kPageCount] = {
    {"Welcome, Adventurer", "Textures/UI/Logo", "Textures/UI/Map/TheHauntedHouseMap",
     "Five dungeons lie beneath the town: the haunted house, the caves, the volcano, the prisons and the "
     "abyss.\nGo down floor by floor, bring back coins and slay each dungeon's boss to open the next one. Every "
     "boss you slay makes its dungeon harder, up to five skulls."},
    {"Fight!", "Textures/Enemies/Rat", "Textures/UI/SwordIcon",
     "Tapping a revealed enemy starts a fight, taken in turns.\nOn your turn, Attack: your sword's strength "
     "against the enemy's defence. The enemy then strikes back with the attack it showed you. Close the fight "
     "to flee: the enemy keeps its wounds."},
    {"Shield and Potions", "Textures/UI/ShieldIcon", "Textures/UI/PotionIcon",
     "Raising the shield costs one point of defence and blocks the next enemy attack; then it needs three of "
     "your turns to be ready again.\nPotions heal; tonics cure poison, bleeding and the other wounds of "
     "enemy skills. Neither ends your turn, so drink before you strike."},
    {"Enemy Skills", "Textures/UI/Skills/Poison", "Textures/UI/Skills/Bleed",
     "Now and then an enemy uses its skill in place of a plain attack: poison and bleeding wear you down turn "
     "after turn, others slam, leech or trap you.\nWatch the attack it prepares during your turn, and answer "
     "with your shield, a tonic or a scroll."},
    {"Portal Stones", "Textures/UI/PortalStone", "Textures/Treasures/Stone",
     "A portal stone marks the depth you stand on. Activate it from its button, deeper than depth 1, and your "
     "next descent into this dungeon starts there.\nStones are rare finds on the floors, and the wizard in town sells "
     "them."},
    {"The Town", "Textures/Town/Alchemist", "Textures/Town/Blacksmith",
     "Spend your coins between descents. The alchemist brews potions, tonics and serums; the blacksmith "
     "forges better swords and shields.\nThe bounty hunter pays for the enemies you kill, and the wizard teaches "
     "talents. Raise the buildings to sell more."},
    {"Scrolls", "Textures/Scrolls/Fire", "Textures/Scrolls/Ice",
     "Scrolls are spells that burn away when cast: fire, ice, healing, strength, vision, gold, vampirism and "
     "the portal.\nCast them on the board or in a fight. In a fight a scroll takes your turn. Scrolls fade "
     "when you leave the dungeon: use them!"},
    {"The Board", "Textures/fog", "Textures/entrance",
     "Every floor is forty cells under fog. Tap a cell next to an open one to reveal it, and its neighbours "
     "open in turn.\nA living enemy locks the hidden cells around it until you beat it. Walls never open."},
    {"Going Deeper", "Textures/exit", "Textures/Treasures/Coin",
     "Find the stairs to go one depth down: deeper floors hold more coins and worse enemies.\nThe entrance "
     "takes you back to town with all your loot. Bombs, toxic gas and thieves wait on the way: act before "
     "their countdown ends."},
    {"Enjoying Grimhollow?", "Textures/UI/Logo", nullptr,
     "Thank you for playing!\nIf the dungeons have treated you well, a review in the store helps other "
     "adventurers find Grimhollow."},
};

eng::Image* Picture(eng::Node& page, const char* texture, float x, float size) {
  auto* image = page.AddChild<eng::Image>("Picture");
  image->SetTexture(texture);
  image->SetPreserveAspect(true);
  // Pictures are decoration and must not catch taps.
  image->SetRaycastTarget(false);
  image->Rect().anchorMin = image->Rect().anchorMax = {0.5f, 0.0f};
  image->Rect().pivot = {0.5f, 0.0f};
  // Centres a smaller picture on the same line as a large one: size 400 gives 200 + 20 = 220 and
  // spans 220 to 620, size 440 spans 200 to 640, and both have their middle at 420.
  image->Rect().anchoredPosition = {x, kPictureTop + (kPictureSize - size) / 2.0f};
  image->Rect().sizeDelta = {size, size};
  return image;
}

// A failed write is only logged. The flag set by ShowOnce still holds in memory, so the page does
// not come back while that data stays loaded.
void SaveGame() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  try {
    persistent->SavePlayerData();
  } catch (const std::exception& error) {
    eng::Log::Error(std::string("Tutorial: saving the seen page failed: ") + error.what());
  }
}

}  // namespace

TutorialPopup::TutorialPopup() : BasePopup("TutorialPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});

  // Builds all the pages up front; turning a page later only changes which node is active.
  for (int i = 0; i < kPageCount; ++i) {
    const PageContent& content = kPages[i];
    auto* page = panel->AddChild<eng::Node>("Page" + std::to_string(i));
    page->Rect().Stretch();
    popup_style::Text(*page, "Title", 60.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor)
        ->SetText(content.title);
    // A missing second picture selects the single large one in the middle; pictureA is needed in
    // both cases.
    if (content.pictureB == nullptr) {
      Picture(*page, content.pictureA, 0.0f, kPictureSize);
    } else {
      // Centres at -230 and 230 with a width of 400 give -430 to -30 and 30 to 430, a gap of 60
      // between the two.
      Picture(*page, content.pictureA, -kPairSize / 2.0f - 30.0f, kPairSize);
      Picture(*page, content.pictureB, kPairSize / 2.0f + 30.0f, kPairSize);
    }
    auto* body = popup_style::Text(*page, "Body", kBodyTop, kBodyHeight, kBodySize, popup_style::kBodyColor);
    body->SetText(content.body);
    // Top alignment makes each text start right under the pictures and leaves the spare room at
    // the bottom, where the last page has its review button.
    body->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Top);
    body->SetLineSpacing(1.1f);
    page->SetActive(i == 0);
    _pagesList.push_back(page);
  }

  // A child of its page, so it appears and vanishes with that page and needs no handling in
  // OpenPage. The page nodes must exist by now, hence its place after the loop.
  _reviewButton = popup_style::TextButton(*_pagesList[static_cast<int>(Pages::LeaveReview)], "ReviewButton",
                                          "Leave a review", {0.0f, 420.0f}, {520.0f, 150.0f});
  _reviewButton->OnClick.Subscribe([this] { OnReviewButtonPressed(); });

  // Buttons 300 wide at -270 and 270 leave -120 to 120 free between them, enough for the page
  // number's 200.
  _previousPageButton = popup_style::TextButton(*panel, "PreviousPageButton", "Previous", {-270.0f, kButtonsY},
                                                {300.0f, 140.0f});
  _nextPageButton = popup_style::TextButton(*panel, "NextPageButton", "Next", {270.0f, kButtonsY}, {300.0f, 140.0f});
  _previousPageButton->OnClick.Subscribe([this] { OnPreviousPageButtonPressed(); });
  _nextPageButton->OnClick.Subscribe([this] { OnNextPageButtonPressed(); });

  _pageNumberLabel = panel->AddChild<eng::Label>("PageNumber");
  _pageNumberLabel->Rect().anchorMin = _pageNumberLabel->Rect().anchorMax = {0.5f, 0.5f};
  _pageNumberLabel->Rect().pivot = {0.5f, 0.5f};
  _pageNumberLabel->Rect().anchoredPosition = {0.0f, kButtonsY};
  _pageNumberLabel->Rect().sizeDelta = {200.0f, 100.0f};
  _pageNumberLabel->SetFontSize(popup_style::kBodySize);
  _pageNumberLabel->SetColor(popup_style::kTitleColor);
  _pageNumberLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  X_Button = popup_style::CloseButton(*panel);
  // Needs both the page nodes and the number label, so it comes last. It also sets the page shown
  // when Open gets no page to go to.
  OpenPage(0);
}

TutorialPopup::~TutorialPopup() = default;

// Until this has run, ShowOnce finds no template and returns false.
void TutorialPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::TutorialPopup, [] { return std::make_unique<TutorialPopup>(); });
}

bool TutorialPopup::ShowOnce(Pages page, bool TutorialData::*seenFlag) {
  Persistent* persistent = Persistent::Instance();
  PopupsManager* popups = PopupsManager::Instance();
  // Checked before the flag is touched, so a hint that cannot be shown in this scene is not marked
  // as seen and can still appear later.
  if (persistent == nullptr || popups == nullptr || !PopupsManager::HasTemplate(PopupsTypes::TutorialPopup)) {
    return false;
  }
  TutorialData& tutorial = persistent->Data().D_Tutorial;
  // A null flag means that there is nothing to remember: the page then opens on every call.
  if (seenFlag != nullptr && tutorial.*seenFlag) return false;
  if (seenFlag != nullptr) {
    // `tutorial` is a reference into the player data, so this changes what SaveGame writes. Saving
    // before the dialog opens means that leaving the game with the page still up does not bring it
    // back.
    tutorial.*seenFlag = true;
    SaveGame();
  }
  return popups->OpenPopup(PopupsTypes::TutorialPopup, page) != nullptr;
}

void TutorialPopup::ShowOnceAfter(eng::Node& owner, float seconds, Pages page, bool TutorialData::*seenFlag) {
  // The routine is named after the page number, so page 3 runs as "Tutorial3" and delayed hints
  // for different pages have different names.
  owner.StartRoutine("Tutorial" + std::to_string(static_cast<int>(page)), ShowOnceLater(seconds, page, seenFlag));
}

// The parameters are taken by value because the routine goes on after ShowOnceAfter has returned.
// The flag is tested only after the wait, so a page that was shown in the meantime is not shown
// again.
eng::Routine TutorialPopup::ShowOnceLater(float seconds, Pages page, bool TutorialData::*seenFlag) {
  co_await eng::Wait(seconds);
  ShowOnce(page, seenFlag);
}

void TutorialPopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  AudioEngine::Play(AudioEngine::Clips::Button);
  // std::any matches the exact type, so a Pages value is not found as an int and both have to be
  // tried. With neither, the page that was open stays.
  if (const Pages* page = ExtraAs<Pages>(extraData)) {
    OpenPage(static_cast<int>(*page));
  } else if (const int* index = ExtraAs<int>(extraData)) {
    OpenPage(*index);
  }
}

void TutorialPopup::OpenPage(int index) {
  // An index out of range is ignored and leaves the current page and number as they are, so
  // callers may pass an unchecked int.
  if (index < 0 || index >= static_cast<int>(_pagesList.size())) return;
  // Hiding all of them first keeps to one visible page, whichever was open before.
  for (eng::Node* page : _pagesList) page->SetActive(false);
  _pagesList[static_cast<std::size_t>(index)]->SetActive(true);
  _openPageIndex = index;
  // The index counts from 0, the label from 1: index 0 of ten pages reads "1 / 10".
  _pageNumberLabel->SetText(std::to_string(index + 1) + " / " + std::to_string(_pagesList.size()));
}

void TutorialPopup::OnNextPageButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  const int last = static_cast<int>(_pagesList.size()) - 1;
  // Wraps round at the end: with ten pages, index 9 leads to 0 and index 4 to 5.
  OpenPage(_openPageIndex >= last ? 0 : _openPageIndex + 1);
}

void TutorialPopup::OnPreviousPageButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  const int last = static_cast<int>(_pagesList.size()) - 1;
  // The mirror of the next button: index 0 leads to the last page, which is 9 of ten.
  OpenPage(_openPageIndex <= 0 ? last : _openPageIndex - 1);
}

void TutorialPopup::OnReviewButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  // The guide stays open, and a failure to start the browser only shows in the log.
  store_page::Open();
}
