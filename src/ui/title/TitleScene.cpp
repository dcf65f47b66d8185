#include "ui/title/TitleScene.h"

#include "audio/AudioEngine.h"
#include "dungeon/DungeonDifficultyMarker.h"
#include "dungeon/DungeonLinks.h"
#include "engine/core/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "state/TalentsManager.h"
#include "ui/GameColors.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kRowHeight = 250.0f;
constexpr float kFirstRowY = 560.0f;
}  // namespace

TitleMap::TitleMap() : eng::Node("TitleMap") {
  Rect().Stretch();
  eng::SingletonSlot<TitleMap>::Set(this);
}

TitleMap::~TitleMap() { eng::SingletonSlot<TitleMap>::Clear(this); }

TitleMap* TitleMap::Instance() { return eng::SingletonSlot<TitleMap>::Get(); }

void TitleMap::Awake() {
  auto* background = AddChild<eng::Image>("Background");
  background->Rect().Stretch();
  background->SetTexture("Textures/UI/TitleBackground");
  background->SetRaycastTarget(false);

  auto* logo = AddChild<eng::Image>("Logo");
  logo->SetTexture("Textures/UI/Logo");
  logo->SetPreserveAspect(true);
  logo->SetRaycastTarget(false);
  logo->Rect().anchorMin = logo->Rect().anchorMax = {0.5f, 0.0f};
  logo->Rect().anchoredPosition = {0.0f, 200.0f};
  logo->Rect().sizeDelta = {300.0f, 300.0f};

  auto* title = AddChild<eng::Label>("TitleLabel");
  title->Rect().anchorMin = title->Rect().anchorMax = {0.5f, 0.0f};
  title->Rect().anchoredPosition = {0.0f, 400.0f};
  title->Rect().sizeDelta = {1000.0f, 140.0f};
  title->SetText("GRIMHOLLOW");
  title->SetFontPath("fonts/Title.ttf");
  title->SetFontSize(110.0f);
  title->SetColor(eng::Color::FromHex("#ffd25a"));
  title->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  auto* band = AddChild<eng::Image>("SubtitleBand");
  band->SetTexture("Textures/UI/Particles/Glow");
  band->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.85f});
  band->SetRaycastTarget(false);
  band->Rect().anchorMin = band->Rect().anchorMax = {0.5f, 0.0f};
  band->Rect().anchoredPosition = {0.0f, 490.0f};
  band->Rect().sizeDelta = {760.0f, 150.0f};

  auto* subtitle = AddChild<eng::Label>("SubtitleLabel");
  subtitle->Rect().anchorMin = subtitle->Rect().anchorMax = {0.5f, 0.0f};
  subtitle->Rect().anchoredPosition = {0.0f, 490.0f};
  subtitle->Rect().sizeDelta = {1000.0f, 70.0f};
  subtitle->SetText("Choose your descent");
  subtitle->SetFontSize(44.0f);
  subtitle->SetColor(eng::Color::FromHex("#e8dcf8"));
  subtitle->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  auto* version = AddChild<eng::Label>("VersionLabel");
  version->Rect().anchorMin = version->Rect().anchorMax = {0.5f, 1.0f};
  version->Rect().anchoredPosition = {0.0f, -40.0f};
  version->Rect().sizeDelta = {1000.0f, 60.0f};
  version->SetText("v" + eng::App::Version());
  version->SetFontSize(36.0f);
  version->SetColor(eng::Color{1.0f, 1.0f, 1.0f, 0.45f});
  version->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  for (const auto& [type, name] : EnumEntriesOf<Dungeons::DungeonType>()) {
    const float y = kFirstRowY + kRowHeight * static_cast<float>(_buttons.size());
    auto* button = AddChild<eng::Button>(std::string(name) + "Button");
    button->SetTexture("Textures/UI/Button");
    button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
    button->Rect().pivot = {0.5f, 0.0f};
    button->Rect().anchoredPosition = {0.0f, y};
    button->Rect().sizeDelta = {940.0f, 220.0f};
    auto* map = button->AddChild<eng::Image>("MapPicture");
    map->SetTexture("Textures/UI/Map/" + std::string(name) + "Map");
    map->SetPreserveAspect(true);
    map->Rect().anchorMin = map->Rect().anchorMax = {0.0f, 0.5f};
    map->Rect().anchoredPosition = {120.0f, 0.0f};
    map->Rect().sizeDelta = {180.0f, 180.0f};
    auto* label = button->AddChild<eng::Label>("NameLabel");
    label->Rect().anchorMin = {0.0f, 0.0f};
    label->Rect().anchorMax = {1.0f, 0.6f};
    label->Rect().sizeDelta = {-260.0f, 0.0f};
    label->Rect().anchoredPosition = {90.0f, 10.0f};
    const std::string display = Dungeons::GetNameOfDungeonType(type);
    label->SetText(display.empty() ? std::string(name) : display);
    label->SetFontSize(56.0f);
    label->SetAutoSize(true, 36.0f, 56.0f);
    label->SetColor(eng::Color::FromHex("#f3e6c8"));
    label->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Middle);
    auto* marker = button->AddChild<DungeonDifficultyMarker>();
    marker->Rect().anchorMin = marker->Rect().anchorMax = {0.0f, 1.0f};
    marker->Rect().pivot = {0.0f, 1.0f};
    marker->Rect().anchoredPosition = {250.0f, -20.0f};
    marker->Rect().sizeDelta = {300.0f, 80.0f};
    auto* lock = button->AddChild<eng::Image>("LockIcon");
    lock->SetTexture("Textures/UI/Lock");
    lock->SetPreserveAspect(true);
    lock->SetRaycastTarget(false);
    lock->Rect().anchorMin = lock->Rect().anchorMax = {1.0f, 0.5f};
    lock->Rect().anchoredPosition = {-90.0f, 0.0f};
    lock->Rect().sizeDelta = {90.0f, 90.0f};
    const Dungeons::DungeonType chosen = type;
    button->OnClick.Subscribe([this, chosen] { EnterDungeon(chosen); });
    _buttons.push_back(button);
    _markers.push_back(marker);
  }

  // Last child, so it lies over every button (the scene lifts it over the dialogs).
  auto* blocker = AddChild<eng::Image>("InputBlocker");
  blocker->Rect().Stretch();
  blocker->SetColor(eng::Color::Clear());
  blocker->SetActive(false);
  _inputBlocker = blocker;
}

void TitleMap::Start() {
  RefreshMap();
  // A save that could not be read or written is told once, here, where the
  // player starts; the log alone would leave them playing without progress.
  Persistent* persistent = Persistent::Instance();
  PopupsManager* popups = PopupsManager::Instance();
  if (persistent != nullptr && popups != nullptr && !persistent->PendingStartupNotice().empty() &&
      PopupsManager::HasTemplate(PopupsTypes::MessagePopup)) {
    Message message;
    message.Title = "Your save";
    message.Body = persistent->TakeStartupNotice();
    popups->OpenPopup(PopupsTypes::MessagePopup, message);
  }
}

void TitleMap::EnableInputBlocker() {
  if (_inputBlocker != nullptr) _inputBlocker->SetActive(true);
}

void TitleMap::DisableInputBlocker() {
  if (_inputBlocker != nullptr) _inputBlocker->SetActive(false);
}

bool TitleMap::IsInputBlocked() const { return _inputBlocker != nullptr && _inputBlocker->ActiveSelf(); }

eng::Button* TitleMap::DungeonButton(Dungeons::DungeonType type) const {
  const auto index = static_cast<std::size_t>(type);
  return index < _buttons.size() ? _buttons[index] : nullptr;
}

void TitleMap::RefreshMap() {
  Persistent* persistent = Persistent::Instance();
  for (std::size_t i = 0; i < _buttons.size(); ++i) {
    const auto type = static_cast<Dungeons::DungeonType>(i);
    const bool available = persistent != nullptr && persistent->IsDungeonUnlocked(type);
    _buttons[i]->SetInteractable(available);
    _buttons[i]->SetColor(available ? eng::Color::White() : eng::Color{1.0f, 1.0f, 1.0f, 0.3f});
    _markers[i]->SetActive(available);
    if (eng::Node* lock = _buttons[i]->FindChild("LockIcon")) lock->SetActive(!available);
    if (available) _markers[i]->Init(type);
  }
}

void TitleMap::EnterDungeon(Dungeons::DungeonType type) {
  Persistent* persistent = Persistent::Instance();
  if (_entering || persistent == nullptr || !persistent->IsDungeonUnlocked(type)) return;
  _entering = true;
  AudioEngine::Play(AudioEngine::Clips::StartGame);
  persistent->SelectDungeonType(type);
  dungeon_links::Saving("Entering the dungeon",
                        [persistent] { persistent->EnterDungeon(Persistent::Scenes::Dungeon, std::nullopt); });
}

void BuildTitleScene(eng::Node& root) {
  root.AddChild<GameColors>();
  root.AddChild<Inventory>();
  root.AddChild<TalentsManager>();
  if (AudioEngine::Instance() == nullptr) root.AddChild<AudioEngine>();
  auto popups = std::make_unique<PopupsManager>();
  auto* map = root.AddChild<TitleMap>();
  root.AddChild(std::unique_ptr<eng::Node>(std::move(popups)));
  // Above the dialogs as well: while the curtain is up no tap may land.
  if (eng::Node* blocker = map->InputBlocker()) blocker->SetParent(&root);
}

void RegisterTitleScene() {
  const std::string name(EnumName(Persistent::Scenes::MainMenuDungeon));
  if (eng::SceneManager::Instance().IsRegistered(name)) return;
  eng::SceneManager::Instance().Register(name, BuildTitleScene);
}
