/*
 * Shows one medallion for each dungeon, marks which are unlocked, and turns a tap into the
 * selected dungeon and the town dialog. Awake builds the pieces once and keeps them in arrays
 * addressed by Index(type); RefreshMap rereads the unlock state from Persistent and updates them
 * in place. Effects and scenery follow the dialogs: an opening one runs StopFXs, and a closing
 * that leaves none open runs RefreshMap. The main menu calls the same pair when it slides to and
 * from the map.
 */
#include "ui/title/Map.h"

#include <string>

#include "dungeon/DungeonDifficultyMarker.h"
#include "engine/core/Log.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Light2D.h"
#include "engine/ui/ParticleSystem.h"
#include "state/Persistent.h"
#include "ui/ParticleFXItem.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/TitleDecor.h"

namespace {
// Medallion centres start at 540 and follow every 275: the fifth lies at 540 + 4 * 275 = 1640 and,
// with half its size of 260, ends at 1770.
constexpr float kFirstY = 540.0f;
constexpr float kStepY = 275.0f;
constexpr float kMedallionX = 210.0f;
constexpr float kMedallionSize = 260.0f;

struct DungeonLook {
  const char* particle;  // texture of the effect's particles
  eng::Color color;
  float upward;          // rising speed of the particles (canvas units per second)
};

// One accent per dungeon: violet wisps, teal motes, embers, steel sparks, magenta void.
DungeonLook LookOf(Dungeons::DungeonType type) {
  // Without a default case a compiler can warn when a new dungeon has no look. Until it gets one,
  // the return below gives it a plain white glow.
  switch (type) {
    case Dungeons::DungeonType::TheHauntedHouse: return {"Textures/UI/Particles/Glow", eng::Color::FromHex("#a070e0"), 25.0f};
    case Dungeons::DungeonType::TheCaves: return {"Textures/UI/Particles/Glow", eng::Color::FromHex("#40d0c0"), 15.0f};
    case Dungeons::DungeonType::TheVolcano: return {"Textures/UI/Particles/Spark", eng::Color::FromHex("#ff8a30"), 70.0f};
    case Dungeons::DungeonType::ThePrisons: return {"Textures/UI/Particles/Spark", eng::Color::FromHex("#8fb4e8"), 20.0f};
    case Dungeons::DungeonType::TheAbyss: return {"Textures/UI/Particles/Glow", eng::Color::FromHex("#e040c0"), 10.0f};
  }
  return {"Textures/UI/Particles/Glow", eng::Color::White(), 20.0f};
}

// Button names of the element contract: manorButton -> ManorButton and so on.
const char* ButtonName(Dungeons::DungeonType type) {
  switch (type) {
    case Dungeons::DungeonType::TheHauntedHouse: return "ManorButton";
    case Dungeons::DungeonType::TheCaves: return "CavesButton";
    case Dungeons::DungeonType::TheVolcano: return "VolcanoButton";
    case Dungeons::DungeonType::ThePrisons: return "PrisonsButton";
    case Dungeons::DungeonType::TheAbyss: return "AbyssButton";
  }
  return "DungeonButton";
}

// The medallions zig-zag down the screen, deeper dungeons lower.
eng::Vec2 MedallionPosition(int index) {
  // Even indexes go left and odd ones right: 0 lies at (-210, 540), 1 at (210, 815) and 2 at
  // (-210, 1090).
  return {index % 2 == 0 ? -kMedallionX : kMedallionX, kFirstY + kStepY * static_cast<float>(index)};
}
}  // namespace

Map::Map() : eng::Node("Map") {
  Rect().Stretch();
  eng::SingletonSlot<Map>::Set(this);
}

Map::~Map() { eng::SingletonSlot<Map>::Clear(this); }

Map* Map::Instance() { return eng::SingletonSlot<Map>::Get(); }

void Map::Awake() {
  // Entered again after the constructor, as MainMenu does.
  eng::SingletonSlot<Map>::Set(this);
  auto* background = AddChild<eng::Image>("Background");
  background->Rect().Stretch();
  background->SetTexture("Textures/UI/TitleBackground");
  background->SetColor(eng::Color{0.5f, 0.46f, 0.58f, 1.0f});
  // The edges sink into the dark so the medallions hold the eye.
  auto* vignette = AddChild<eng::Light2D>("MapVignette");
  vignette->Rect().Stretch();
  vignette->SetVignette(0.7f);
  vignette->SetRadius(1150.0f, 0.35f);
  vignette->SetColor(eng::Color::FromHex("#1a0d26"));
  // Above the vignette: in the dark margins the relics would not show at all. Resting
  // until the map is shown, it wakes and sleeps with the dungeon effects.
  decor = AddChild<TitleDecor>("MapDecor");
  decor->Pause();
  auto* glows = AddChild<eng::Node>("MapGlows");
  glows->Rect().Stretch();
  decor->Dress(TitleDecor::MapLayout(), *glows);

  auto* header = AddChild<eng::Label>("MapTitleLabel");
  header->Rect().anchorMin = header->Rect().anchorMax = {0.5f, 0.0f};
  header->Rect().anchoredPosition = {0.0f, 275.0f};
  header->Rect().sizeDelta = {1000.0f, 110.0f};
  header->SetText("Choose your descent");
  header->SetFontPath(popup_style::kTitleFont);
  header->SetFontSize(76.0f);
  header->SetAutoSize(true, 48.0f, 76.0f);
  header->SetColor(popup_style::kTitleColor);
  header->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  // A trail of lights from each medallion to the next.
  for (int i = 0; i + 1 < kDungeonCount; ++i) {
    const eng::Vec2 from = MedallionPosition(i);
    const eng::Vec2 to = MedallionPosition(i + 1);
    for (int step = 1; step <= 4; ++step) {
      // Steps 1 to 4 of five equal parts leave out both medallion centres. Between the first two
      // medallions the dots fall at (-126, 595), (-42, 650), (42, 705) and (126, 760).
      const float t = static_cast<float>(step) / 5.0f;
      auto* dot = AddChild<eng::Image>("TrailDot");
      dot->SetTexture("Textures/UI/Particles/Glow");
      dot->SetColor(eng::Color{1.0f, 0.82f, 0.45f, 0.55f});
      dot->SetRaycastTarget(false);
      dot->Rect().anchorMin = dot->Rect().anchorMax = {0.5f, 0.0f};
      dot->Rect().anchoredPosition = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
      dot->Rect().sizeDelta = {34.0f, 34.0f};
    }
  }
  // Comes after the trail, so the medallions cover the dots that reach under their rims.
  for (const auto& [type, name] : EnumEntriesOf<Dungeons::DungeonType>()) BuildDungeon(type);
  ListenToDialogs();
}

void Map::BuildDungeon(Dungeons::DungeonType type) {
  // The enum value is also the place on the trail, so the values must run from 0 without gaps for
  // the medallions to meet the dots.
  const int index = static_cast<int>(type);
  const eng::Vec2 at = MedallionPosition(index);
  const DungeonLook look = LookOf(type);

  // Added before the button of the same size and place, so the particles rise from behind the
  // medallion.
  auto* fx = AddChild<ParticleFXItem>(std::string(EnumName(type)) + "FX");
  fx->Rect().anchorMin = fx->Rect().anchorMax = {0.5f, 0.0f};
  fx->Rect().anchoredPosition = at;
  fx->Rect().sizeDelta = {kMedallionSize, kMedallionSize};
  // A reference to the effect's own settings: the assignments below change them directly.
  eng::ParticleSystem::Params& p = fx->Particle()->Settings();
  p.looping = true;
  p.duration = 2.0f;
  // At 20 particles a second living 2.4 seconds at most, about 48 are alive at once, which stays
  // under the cap of 60.
  p.emissionRate = 20.0f;
  p.maxParticles = 60;
  p.lifetimeMin = 1.4f;
  p.lifetimeMax = 2.4f;
  p.speedMin = 10.0f;
  p.speedMax = 40.0f;
  p.sizeMin = 26.0f;
  p.sizeMax = 64.0f;
  p.endSizeFactor = 0.5f;
  p.shapeRadius = kMedallionSize * 0.5f;
  // Heights grow downwards here, so negative gravity lifts the particles: -70 for the volcano's
  // embers, -10 for the abyss.
  p.gravity = {0.0f, -look.upward};
  p.spinMin = -40.0f;
  p.spinMax = 40.0f;
  fx->Particle()->SetTexture(look.particle);
  fx->ChangeColor(look.color);
  fxs[Index(type)] = fx;

  auto* button = AddChild<eng::Button>(ButtonName(type));
  button->SetTexture("Textures/UI/Map/" + std::string(EnumName(type)) + "Map");
  button->SetPreserveAspect(true);
  button->SetDisabledTint(eng::Color::White());  // the map's own 0.3 opacity says it all
  button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
  button->Rect().anchoredPosition = at;
  button->Rect().sizeDelta = {kMedallionSize, kMedallionSize};
  button->OnClick.Subscribe([this, type] { Select(type); });
  buttons[Index(type)] = button;

  auto* lock = button->AddChild<eng::Image>("LockIcon");
  lock->SetTexture("Textures/UI/Lock");
  lock->SetPreserveAspect(true);
  lock->SetRaycastTarget(false);
  lock->Rect().sizeDelta = {110.0f, 110.0f};
  locks[Index(type)] = lock;

  // The name and marker sit on the other side of the trail.
  const float side = at.x < 0.0f ? 1.0f : -1.0f;
  auto* nameLabel = AddChild<eng::Label>(std::string(EnumName(type)) + "NameLabel");
  names[Index(type)] = nameLabel;
  nameLabel->Rect().anchorMin = nameLabel->Rect().anchorMax = {0.5f, 0.0f};
  // For a medallion at -210, which ends at -80, the name is centred at 190 and spans -50 to 430,
  // so the two do not touch. It sits 40 above the medallion's centre and the marker 50 below it.
  nameLabel->Rect().anchoredPosition = {side * 190.0f, at.y - 40.0f};
  nameLabel->Rect().sizeDelta = {480.0f, 80.0f};
  const std::string display = Dungeons::GetNameOfDungeonType(type);
  // A dungeon without a display name shows its enum name rather than a blank.
  nameLabel->SetText(display.empty() ? std::string(EnumName(type)) : display);
  nameLabel->SetFontPath(popup_style::kTitleFont);
  nameLabel->SetFontSize(52.0f);
  nameLabel->SetAutoSize(true, 36.0f, 52.0f);
  nameLabel->SetColor(popup_style::kBodyColor);
  nameLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  auto* marker = AddChild<DungeonDifficultyMarker>();
  marker->SetName(std::string(EnumName(type)) + "DifficultyMarker");
  marker->Rect().anchorMin = marker->Rect().anchorMax = {0.5f, 0.0f};
  marker->Rect().anchoredPosition = {side * 190.0f, at.y + 50.0f};
  marker->Rect().sizeDelta = {330.0f, 120.0f};
  markers[Index(type)] = marker;
}

// Called from Awake and again from Start, in case the manager did not exist yet the first time.
// _listening keeps a second successful call from subscribing twice.
void Map::ListenToDialogs() {
  PopupsManager* popups = PopupsManager::Instance();
  if (_listening || popups == nullptr) return;
  _listening = true;
  _popupOpened = eng::Subscription::To(popups->PopupOpenEvent(), [this](BasePopup*) { StopFXs(); });
  _popupClosed = eng::Subscription::To(popups->PopupCloseEvent(), [this](BasePopup*) {
    PopupsManager* manager = PopupsManager::Instance();
    // Closing one of two dialogs leaves the map at rest; it wakes again when no dialog is open any
    // more.
    if (manager == nullptr || manager->OpenPopups().empty()) RefreshMap();
  });
}

void Map::Start() { ListenToDialogs(); }

// The handlers capture this, so the subscriptions must end with the map. Clearing _listening lets
// ListenToDialogs subscribe anew.
void Map::OnDestroy() {
  _popupOpened.Reset();
  _popupClosed.Reset();
  _listening = false;
}

// Needs the arrays that Awake filled and may be called as often as wanted, since it only sets
// states. Without Persistent each dungeon shows as locked.
void Map::RefreshMap() {
  Persistent* persistent = Persistent::Instance();
  for (const auto& [type, name] : EnumEntriesOf<Dungeons::DungeonType>()) {
    const std::size_t i = Index(type);
    const bool available = persistent != nullptr && persistent->IsDungeonUnlocked(type);
    buttons[i]->SetColor(available ? eng::Color::White() : eng::Color{1.0f, 1.0f, 1.0f, kUnavailableOpacity});
    buttons[i]->SetInteractable(available);
    locks[i]->SetActive(!available);
    names[i]->SetOpacity(available ? 1.0f : 0.5f);
    // The marker is hidden for a locked dungeon, and Init below renews it for an unlocked one, so
    // a changed difficulty shows after the next refresh.
    markers[i]->SetActive(available);
    if (available) {
      // A playing effect keeps its particles; only a resting one starts anew.
      if (!fxs[i]->Particle()->IsPlaying()) fxs[i]->Play();
      markers[i]->Init(type);
    }
  }
  // A dialog closing over the title must not wake the hidden map's scenery.
  if (decor != nullptr && IsActiveInHierarchy()) decor->Resume();
}

// The counterpart of RefreshMap: it rests the scenery and the effects, and those of unlocked
// dungeons start anew at the next refresh.
void Map::StopFXs() {
  if (decor != nullptr) decor->Pause();
  for (ParticleFXItem* fx : fxs) {
    if (fx != nullptr) fx->Particle()->Stop(true, true);
  }
}

bool Map::AnyFXPlaying() const {
  for (ParticleFXItem* fx : fxs) {
    if (fx != nullptr && fx->Particle()->IsPlaying()) return true;
  }
  return false;
}

// These shortcuts go through Select, so the unlock check holds for them too.
void Map::SelectManor() { Select(Dungeons::DungeonType::TheHauntedHouse); }
void Map::SelectCaves() { Select(Dungeons::DungeonType::TheCaves); }
void Map::SelectVolcano() { Select(Dungeons::DungeonType::TheVolcano); }
void Map::SelectPrisons() { Select(Dungeons::DungeonType::ThePrisons); }
void Map::SelectAbyss() { Select(Dungeons::DungeonType::TheAbyss); }

void Map::Select(Dungeons::DungeonType type) {
  Persistent* persistent = Persistent::Instance();
  // Checked here as well as through the disabled buttons, because the shortcuts above reach this
  // method without a button.
  if (persistent == nullptr || !persistent->IsDungeonUnlocked(type)) return;
  // Stored before the town opens, so the dialog finds the chosen dungeon already set.
  persistent->SelectDungeonType(type);
  OpenTown();
}

void Map::OpenTown() {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  // An opening dialog runs StopFXs through the subscription, so the map needs no separate call to
  // rest.
  popups->OpenPopup(PopupsTypes::TownPopup);
}

// Gives null without Persistent and otherwise passes on what GetDungeonData returns, so callers of
// this and of the shortcuts below must check the pointer.
const TheDungeonData* Map::DataOf(Dungeons::DungeonType type) const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? persistent->GetDungeonData(type) : nullptr;
}

const TheDungeonData* Map::HuntedHouseData() const { return DataOf(Dungeons::DungeonType::TheHauntedHouse); }
const TheDungeonData* Map::CavesData() const { return DataOf(Dungeons::DungeonType::TheCaves); }
const TheDungeonData* Map::VolcanoData() const { return DataOf(Dungeons::DungeonType::TheVolcano); }
const TheDungeonData* Map::PrisonsData() const { return DataOf(Dungeons::DungeonType::ThePrisons); }
const TheDungeonData* Map::AbyssData() const { return DataOf(Dungeons::DungeonType::TheAbyss); }
