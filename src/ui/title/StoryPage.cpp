/*
 * Builds the fixed layout of a lore page once and then switches parts of it on and off to match
 * the save data. The constructor keeps the texts, Awake creates the nodes from them, and Setup
 * reads Persistent to choose between boss and locked label and between lore and seal. Setup uses
 * the nodes without null checks, so Awake has to run before it. A click on the go-to button passes
 * the dungeon to the title map and then closes the popup that Setup was given.
 */
#include "ui/title/StoryPage.h"

#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/BasePopup.h"
#include "ui/popups/PopupStyle.h"
#include "ui/title/Map.h"
#include "ui/title/StoryLore.h"

namespace {
const eng::Color kInk = eng::Color::FromHex("#e9dcc0");
const eng::Color kSealed = eng::Color::FromHex("#a89a86");

// Places a text line across the parent's width at `y` below its top. The anchors span the full
// width, so the -120 in sizeDelta is a margin: 1000 wide gives 880 of text, 60 free on either
// side. Text that does not fit shrinks from `size` down to 36 at the least.
eng::Label* PageText(eng::Node& parent, const std::string& name, float y, float height, float size, eng::Color color) {
  auto* label = parent.AddChild<eng::Label>(name);
  label->Rect().anchorMin = {0.0f, 0.0f};
  label->Rect().anchorMax = {1.0f, 0.0f};
  label->Rect().pivot = {0.5f, 0.0f};
  label->Rect().anchoredPosition = {0.0f, y};
  label->Rect().sizeDelta = {-120.0f, height};
  label->SetFontSize(size);
  label->SetAutoSize(true, 36.0f, size);
  label->SetWrap(true);
  label->SetColor(color);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  return label;
}

// The page's skulls are centred on the row (a difficulty-2 page shows two in the middle).
void SkullRow(eng::Node& page, std::array<eng::Image*, 5>& row, const std::string& prefix, float y, int shown) {
  // Skull i sits (i - middle) * 90 from the centre. For shown = 2 the middle is 0.5, so the first
  // two land at -45 and 45; for 5 it is 2, giving -180 to 180. The skulls past `shown` are built
  // too, further right, and have to stay hidden or the row looks off centre.
  const float middle = (static_cast<float>(shown) - 1.0f) / 2.0f;
  for (int i = 0; i < 5; ++i) {
    auto* skull = page.AddChild<eng::Image>(prefix + std::to_string(i + 1));
    skull->SetTexture("Textures/UI/Skull");
    skull->SetPreserveAspect(true);
    skull->SetRaycastTarget(false);
    skull->Rect().anchorMin = skull->Rect().anchorMax = {0.5f, 0.0f};
    skull->Rect().anchoredPosition = {(static_cast<float>(i) - middle) * 90.0f, y};
    skull->Rect().sizeDelta = {72.0f, 72.0f};
    // Setup switches on the first _pageDifficulty skulls, the same count the row was centred for;
    // the two must stay equal.
    skull->SetActive(false);
    row[static_cast<std::size_t>(i)] = skull;
  }
}

bool InTitleScene() {
  return eng::SceneManager::Instance().CurrentName() == EnumName(Persistent::Scenes::MainMenuDungeon);
}
}  // namespace

// Copies the texts instead of keeping `lore`, because StoryPopup's book is gone once its
// constructor ends. A null `lore` means the table has no usable row for this page: the title stays
// empty and the body says that it cannot be read.
StoryPage::StoryPage(Dungeons::DungeonType dungeon, int pageDifficulty, const StoryLoreEntry* lore)
    : eng::Node("StoryPage_" + std::string(EnumName(dungeon)) + "_" + std::to_string(pageDifficulty)),
      _dungeon(dungeon),
      _pageDifficulty(pageDifficulty) {
  Rect().Stretch();
  if (lore != nullptr) {
    _loreTitle = lore->title;
    _loreText = lore->lore;
  } else {
    _loreText = "The ink of this page has run; not a word can be read.";
  }
}

void StoryPage::Awake() {
  // The name can be empty; the header and the seal text then fall back to the enum's name.
  const std::string display = Dungeons::GetNameOfDungeonType(_dungeon);
  auto* header = PageText(*this, "DungeonNameLabel", 40.0f, 100.0f, 64.0f, popup_style::kTitleColor);
  header->SetFontPath(popup_style::kTitleFont);
  header->SetText(display.empty() ? std::string(EnumName(_dungeon)) : display);
  SkullRow(*this, _topSkulls, "TopSkull", 190.0f, _pageDifficulty);

  // The halo has the same position as the boss picture and is 100 larger each way, so it shows as
  // a rim. Setup never hides it, so it also glows behind the label of an undiscovered dungeon.
  auto* halo = AddChild<eng::Image>("BossHalo");
  halo->SetTexture("Textures/UI/Particles/Glow");
  halo->SetColor(eng::Color{0.7f, 0.2f, 0.2f, 0.45f});
  halo->SetRaycastTarget(false);
  halo->Rect().anchorMin = halo->Rect().anchorMax = {0.5f, 0.0f};
  halo->Rect().anchoredPosition = {0.0f, 400.0f};
  halo->Rect().sizeDelta = {380.0f, 380.0f};
  _bossImage = AddChild<eng::Image>("BossImage");
  _bossImage->SetPreserveAspect(true);
  _bossImage->SetRaycastTarget(false);
  _bossImage->Rect().anchorMin = _bossImage->Rect().anchorMax = {0.5f, 0.0f};
  _bossImage->Rect().anchoredPosition = {0.0f, 400.0f};
  _bossImage->Rect().sizeDelta = {280.0f, 280.0f};
  _dungeonLockedLabel = PageText(*this, "DungeonLockedLabel", 370.0f, 70.0f, 44.0f, kSealed);
  _dungeonLockedLabel->SetText("Dungeon not yet discovered");

  // The lore and its seal are two groups that both fill the page, so Setup swaps them with one
  // SetActive each. Anything new that must be hidden with the lore belongs under this node.
  _lore = AddChild<eng::Node>("Lore");
  _lore->Rect().Stretch();
  auto* title = PageText(*_lore, "LoreTitleLabel", 570.0f, 90.0f, 54.0f, popup_style::kTitleColor);
  title->SetFontPath(popup_style::kTitleFont);
  title->SetText(_loreTitle);
  auto* body = PageText(*_lore, "LoreLabel", 680.0f, 540.0f, 42.0f, kInk);
  body->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Top);
  body->SetLineSpacing(1.15f);
  body->SetText(_loreText);

  _loreLocked = AddChild<eng::Node>("LoreLocked");
  _loreLocked->Rect().Stretch();
  auto* seal = _loreLocked->AddChild<eng::Image>("SealIcon");
  seal->SetTexture("Textures/UI/Lock");
  seal->SetPreserveAspect(true);
  seal->SetRaycastTarget(false);
  seal->Rect().anchorMin = seal->Rect().anchorMax = {0.5f, 0.0f};
  seal->Rect().anchoredPosition = {0.0f, 720.0f};
  seal->Rect().sizeDelta = {150.0f, 150.0f};
  PageText(*_loreLocked, "LoreLockedLabel", 820.0f, 260.0f, 44.0f, kSealed)
      ->SetText("This page is sealed.\nDefeat the master of " + (display.empty() ? std::string(EnumName(_dungeon)) : display) +
                " at difficulty " + std::to_string(_pageDifficulty) + " to break the seal.");

  auto* arrow = AddChild<eng::Image>("DownArrow");
  arrow->SetTexture("Textures/UI/Particles/Spark");
  arrow->SetColor(popup_style::kTitleColor);
  arrow->SetRaycastTarget(false);
  arrow->Rect().anchorMin = arrow->Rect().anchorMax = {0.5f, 0.0f};
  arrow->Rect().anchoredPosition = {0.0f, 1255.0f};
  arrow->Rect().sizeDelta = {70.0f, 70.0f};
  _downArrow = arrow;
  SkullRow(*this, _botSkulls, "BottomSkull", 1320.0f, _pageDifficulty);

  // The caption starts empty; Setup fills it in just before it shows the button.
  _dungeonBtn = popup_style::TextButton(*this, "DungeonBtn", "", {0.0f, 0.0f}, {620.0f, 140.0f});
  _dungeonBtn->Rect().anchorMin = _dungeonBtn->Rect().anchorMax = {0.5f, 0.0f};
  _dungeonBtn->Rect().anchoredPosition = {0.0f, 1450.0f};
  _dungeonBtnLabel = popup_style::Caption(*_dungeonBtn);
  _dungeonBtn->OnClick.Subscribe([this] { OnDungeonButtonClicked(); });
}

// Can run again on the same page, and StoryPopup runs it at each opening. It first hides the parts
// that are shown only under a condition, so nothing lingers from an earlier state. Without a
// Persistent the page counts as undiscovered at difficulty 1, which leaves even page 1 sealed.
void StoryPage::Setup(BasePopup* popup) {
  _popup = popup;
  Persistent* persistent = Persistent::Instance();
  const int difficulty = persistent != nullptr ? persistent->GetDungeonDifficulty(_dungeon) : 1;
  const TheDungeonData* data = persistent != nullptr ? persistent->GetDungeonData(_dungeon) : nullptr;
  const bool completed = data != nullptr && data->D_StoryCompleted;
  _downArrow->SetActive(false);
  _dungeonLockedLabel->SetActive(false);
  _dungeonBtn->SetActive(false);

  if (persistent != nullptr && persistent->IsDungeonUnlocked(_dungeon)) {
    _Boss.clear();
    // The first boss in the dungeon's enemy list gives both the name and the picture; later ones
    // are ignored.
    for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies(Dungeons::ConvertToIdentifier(_dungeon))) {
      if (enemy != nullptr && enemy->IsBoss()) {
        _Boss = std::string(EnumName(enemy->Identifier()));
        break;
      }
    }
    _bossImage->SetActive(true);
    _bossImage->SetTexture(persistent->ImagesManager().GetTexture(_Boss, "Enemies"));
    // The button needs the title scene's Map to do its work, so the same book opened elsewhere
    // does not offer it.
    if (InTitleScene()) {
      const std::string display = Dungeons::GetNameOfDungeonType(_dungeon);
      _dungeonBtnLabel->SetText("Go to " + display);
      _dungeonBtn->SetActive(true);
    }
  } else {
    // Nothing of an undiscovered dungeon's master is shown.
    _bossImage->SetActive(false);
    _dungeonLockedLabel->SetActive(true);
  }

  for (int i = 0; i < 5; ++i) {
    const bool shown = i < _pageDifficulty;
    _topSkulls[static_cast<std::size_t>(i)]->SetActive(shown);
    _botSkulls[static_cast<std::size_t>(i)]->SetActive(shown);
  }

  // A page opens once the dungeon's difficulty has moved past it: at difficulty 3, pages 1 and 2
  // are open and 3 to 5 sealed. Page 5 would need a difficulty above 5, so the completed story is
  // what opens it otherwise. This does not depend on the dungeon being unlocked above.
  const bool unlocked = completed || _pageDifficulty < difficulty;
  _lore->SetActive(unlocked);
  _downArrow->SetActive(unlocked);
  _loreLocked->SetActive(!unlocked);
}

// Reports what Setup last decided without reading the save again. It asks for the node's own flag,
// since OpenPage switches whole pages off while their lore stays unlocked.
bool StoryPage::LoreUnlocked() const { return _lore != nullptr && _lore->ActiveSelf(); }

int StoryPage::VisibleSkulls() const {
  int n = 0;
  for (eng::Image* skull : _topSkulls) n += skull != nullptr && skull->ActiveSelf() ? 1 : 0;
  return n;
}

void StoryPage::OnDungeonButtonClicked() {
  // Without a map nothing is selected and the click just closes the book.
  if (Map* map = Map::Instance()) {
    switch (_dungeon) {
      case Dungeons::DungeonType::TheHauntedHouse: map->SelectManor(); break;
      case Dungeons::DungeonType::TheCaves: map->SelectCaves(); break;
      case Dungeons::DungeonType::TheVolcano: map->SelectVolcano(); break;
      case Dungeons::DungeonType::ThePrisons: map->SelectPrisons(); break;
      case Dungeons::DungeonType::TheAbyss: map->SelectAbyss(); break;
    }
  }
  // Closing comes last because the page is part of the popup being destroyed; touch no member
  // after it.
  if (_popup != nullptr && _popup->IsOpen()) _popup->CloseAndDestroy();
}
