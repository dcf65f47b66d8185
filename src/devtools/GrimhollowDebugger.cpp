/*
 * Puts a developer panel on dungeon floors and carries out what its buttons ask. Enable hands the
 * dungeon scene a hook that adds this node; Awake then builds the panel, ties each entry to a
 * method and listens for keys and long presses. The actions reach the player's data, the
 * inventory, the scrolls and the floor through singletons, which they test for null first, and
 * they mostly answer through Status, which writes to both panel and log. The enabled flag and the
 * tile-name choice are statics, so they outlive the node of a single floor.
 */
#include "devtools/GrimhollowDebugger.h"

#include <ctime>
#include <functional>
#include <optional>

#include "data/DepthEventDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "data/TownBuildingType.h"
#include "data/TownItemsRoot.h"
#include "devtools/DebugPanel.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonScene.h"
#include "dungeon/Dungeons.h"
#include "dungeon/Tile.h"
#include "dungeon/TileElements.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/Toggle.h"
#include "scrolls/ScrollsManager.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "ui/popups/PopupsManager.h"

namespace {

constexpr Dungeons::DungeonType kAllDungeons[] = {
    Dungeons::DungeonType::TheHauntedHouse, Dungeons::DungeonType::TheCaves, Dungeons::DungeonType::TheVolcano,
    Dungeons::DungeonType::ThePrisons, Dungeons::DungeonType::TheAbyss,
};
constexpr ScrollDataIdentifier kScrollOrder[] = {
    ScrollDataIdentifier::Fire,   ScrollDataIdentifier::Gold,     ScrollDataIdentifier::Healing,
    ScrollDataIdentifier::Ice,    ScrollDataIdentifier::Portal,   ScrollDataIdentifier::Strenght,
    ScrollDataIdentifier::Vampirism, ScrollDataIdentifier::Vision,
};
constexpr TownBuildingType kBuildings[] = {TownBuildingType::Alchemist, TownBuildingType::Blacksmith,
                                           TownBuildingType::Hunter, TownBuildingType::Wizard};
// Kept apart from EnemyReport::kMaxDifficulty, which has the same value; a change to the range
// concerns both.
constexpr int kMaxDifficulty = 5;
constexpr int kEverythingCoins = 100000;
// The number of level increases per building and press, not the level to reach.
constexpr int kEverythingLevels = 4;
constexpr int kEverythingSwords = 70;
constexpr int kEverythingShields = 10;
constexpr int kEverythingSerums = 5;

// A static inside a function is set up on first use, so the flag is ready even if it is asked for
// during program start-up.
bool& EnabledFlag() {
  static bool enabled = false;
  return enabled;
}

// The switch outlives a floor: the panel of the next floor starts as the last one was left.
bool& RememberedTileNames() {
  static bool show = false;
  return show;
}

void AddToFloor(eng::Node& root) { root.AddChild<GrimhollowDebugger>(); }

}  // namespace

GrimhollowDebugger::GrimhollowDebugger() : eng::Node("GrimhollowDebugger") {
  Rect().Stretch();
  // Set here as well as in Awake, so Instance() already answers between construction and Awake.
  eng::SingletonSlot<GrimhollowDebugger>::Set(this);
}

// Repeats the clean-up of OnDestroy, for a node that goes without it. After OnDestroy, Unsubscribe
// finds _subscribed false and does nothing.
GrimhollowDebugger::~GrimhollowDebugger() {
  Unsubscribe();
  UnregisterSwitch();
  eng::SingletonSlot<GrimhollowDebugger>::Clear(this);
}

GrimhollowDebugger* GrimhollowDebugger::Instance() { return eng::SingletonSlot<GrimhollowDebugger>::Get(); }

// The flag is what Enabled() reports; it is the hook that brings a debugger onto a floor.
void GrimhollowDebugger::Enable() {
  EnabledFlag() = true;
  SetDungeonSceneExtras(AddToFloor);
}

// Also forgets the tile-name choice, so enabling again starts with the names off.
void GrimhollowDebugger::Disable() {
  EnabledFlag() = false;
  RememberedTileNames() = false;
  SetDungeonSceneExtras({});
}

bool GrimhollowDebugger::Enabled() { return EnabledFlag(); }

void GrimhollowDebugger::InstallLinks() {
  // The lambda captures nothing and Log is static, so the link works with no debugger node alive.
  Persistent::links().debugLog = [](std::string_view line) { Log(line); };
}

// ---------------------------------------------------------------- log

std::string GrimhollowDebugger::TimeStamp() {
  // The clock gives milliseconds and time_t counts seconds; the division drops the rest, so 1999
  // ms is still second 1.
  const std::time_t seconds = static_cast<std::time_t>(eng::Clock::NowMilliseconds() / 1000);
  std::tm local{};
  // Fills the caller's own struct instead of the shared buffer that localtime uses, so another
  // call cannot overwrite it.
  localtime_r(&seconds, &local);
  char text[32];
  // The pattern gives 19 characters for a four-digit year, well within 32; n leaves out the
  // closing zero.
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(text, n);
}

void GrimhollowDebugger::Log(std::string_view text) { eng::Log::Info(TimeStamp() + " - " + std::string(text)); }

// Logged at the same level as Log; only the colour tag marks the line as red.
void GrimhollowDebugger::LogRed(std::string_view text) {
  eng::Log::Info(TimeStamp() + " - <color=#ff0000ff>" + std::string(text) + "</color>");
}

// ---------------------------------------------------------------- lifecycle

void GrimhollowDebugger::Awake() {
  eng::SingletonSlot<GrimhollowDebugger>::Set(this);
  RegisterSwitch();
  // Read before the panel is built, so its switch can be set to the state left on the floor
  // before.
  _showTileNames = RememberedTileNames();

  std::vector<std::string> depths;
  // Starts at 0, so an entry's index equals the depth it shows. GoDown passes the index on as the
  // depth and relies on this.
  for (int i = 0; i < kDepthEntries; ++i) depths.push_back(std::to_string(i));
  std::vector<std::string> events;
  // The entries are the identifiers' names, because GoDown hands on the selected text as the event
  // to force.
  for (const DepthEventDataRecord* event : RecordsHelper::GetAllDepthEvents()) {
    if (event != nullptr) events.emplace_back(EnumName(event->Identifier()));
  }

  // Binds a method to this node for the panel to call later. The entry's name is also the key for
  // EntryButton, so the quest loop below must spell its names the same way.
  auto entry = [this](const char* name, const char* caption, void (GrimhollowDebugger::*action)()) {
    return DebugPanel::Entry{name, caption, [this, action] { (this->*action)(); }};
  };
  DebugPanel::Content content;
  content.sections = {
      {"Unlock",
       {entry("UnlockCaves", "Caves", &GrimhollowDebugger::UnlockCaves),
        entry("UnlockVolcano", "Volcano", &GrimhollowDebugger::UnlockVolcano),
        entry("UnlockPrisons", "Prisons", &GrimhollowDebugger::UnlockPrisons),
        entry("UnlockAbyss", "Abyss", &GrimhollowDebugger::UnlockAbyss),
        entry("UnlockDifficulties", "Difficulty +1", &GrimhollowDebugger::UnlockDifficulties),
        entry("UnlockEverything", "Everything", &GrimhollowDebugger::UnlockEverything)}},
      {"Player",
       {entry("AddCoins", "+10000 coins", &GrimhollowDebugger::AddCoins),
        entry("ResetCoins", "Coins to 0", &GrimhollowDebugger::ResetCoins),
        entry("AddPotion", "+1 potion", &GrimhollowDebugger::AddPotion),
        entry("AddPortalStones", "+1 stone", &GrimhollowDebugger::AddPortalStones),
        entry("GetScrolls", "+1 scrolls", &GrimhollowDebugger::GetScrolls),
        entry("AddAttack", "+1 sword", &GrimhollowDebugger::AddAttack),
        entry("AddDefense", "+1 shield", &GrimhollowDebugger::AddDefense),
        entry("AddBounties", "+10 bounties", &GrimhollowDebugger::AddBounties),
        entry("KillPlayer", "Kill player", &GrimhollowDebugger::KillPlayer)}},
      {"Quests",
       {entry("OpenCardsMatchPopup", "Cards match", &GrimhollowDebugger::OpenCardsMatchPopup),
        entry("OpenTriviaPopup", "Trivia", &GrimhollowDebugger::OpenTriviaPopup),
        entry("OpenTapTapPopup", "Tap tap", &GrimhollowDebugger::OpenTapTapPopup)}},
  };
  content.goDown = entry("GoDown", "Go down", &GrimhollowDebugger::GoDown);
  content.depths = std::move(depths);
  content.depthEvents = std::move(events);
  content.close = [this] { ToggleDebugPanel(); };
  content.tileNames = [this](bool on) { SetShowTileNames(on); };

  _debugPanel = AddChild<DebugPanel>();
  _debugPanel->Build(content);
  _debugPanel->TileNamesToggle()->SetIsOn(_showTileNames, false);
  // A quest whose dialog is not in this build says so on its button.
  for (auto [name, type] : {std::pair{"OpenCardsMatchPopup", PopupsTypes::CardsMatchPopup},
                            std::pair{"OpenTriviaPopup", PopupsTypes::TriviaPopup},
                            std::pair{"OpenTapTapPopup", PopupsTypes::TapTapPopup}}) {
    // Only quests without a dialog template get the note. Their buttons still work: OpenQuest
    // makes the same test and answers with a message.
    if (PopupsManager::HasTemplate(type)) continue;
    if (eng::Button* button = _debugPanel->EntryButton(name)) {
      if (auto* caption = dynamic_cast<eng::Label*>(button->FindChild("Caption"))) {
        caption->SetText(caption->Text() + "\n<size=80%>(not built)</size>");
      }
    }
  }

  _keyHandle = eng::Input::KeyPressed().Subscribe([this](const std::string& key) {
    // F12 and the backquote switch the panel both ways, while Escape can only close it.
    if (key == "F12" || key == "`") {
      ToggleDebugPanel();
    } else if (key == "Escape" && IsPanelShown()) {
      // Back closes the topmost screen: a dialog over the panel goes first.
      PopupsManager* popups = PopupsManager::Instance();
      // With no popups manager there can be no dialog in the way, so the panel closes.
      if (popups == nullptr || popups->OpenPopups().empty()) ToggleDebugPanel();
    }
  });
  _longPressHandle = eng::Input::LongPressed().Subscribe([this](eng::Input::LongPress& press) {
    DungeonHUD* hud = DungeonHUD::Instance();
    // Presses on anything else stay unhandled for other listeners. The receiver is tested for null
    // first, or a press on nothing would match a HUD that has no depth label.
    if (hud == nullptr || press.receiver == nullptr || press.receiver != hud->DepthLabel()) return;
    press.handled = true;
    ToggleDebugPanel();
  });
  // Set once both handles are filled, since Unsubscribe trusts them from here on.
  _subscribed = true;
}

void GrimhollowDebugger::Start() {
  // The depth label takes the finger only when the panel can be reached through it.
  if (DungeonHUD* hud = DungeonHUD::Instance(); hud != nullptr && hud->DepthLabel() != nullptr) {
    // Without a HUD or a depth label this step is skipped, and the keys still open the panel.
    hud->DepthLabel()->SetRaycastTarget(true);
  }
}

void GrimhollowDebugger::OnDestroy() {
  Unsubscribe();
  UnregisterSwitch();
  eng::SingletonSlot<GrimhollowDebugger>::Clear(this);
}

// May be called any number of times. The flag also covers a node destroyed before Awake, whose
// handles were never given out.
void GrimhollowDebugger::Unsubscribe() {
  if (!_subscribed) return;
  eng::Input::KeyPressed().Unsubscribe(_keyHandle);
  eng::Input::LongPressed().Unsubscribe(_longPressHandle);
  _subscribed = false;
}

// ---------------------------------------------------------------- panel

void GrimhollowDebugger::ToggleDebugPanel() {
  if (_debugPanel == nullptr) return;
  if (_debugPanel->IsShown()) {
    _debugPanel->Hide();
  } else {
    _debugPanel->Show();
  }
}

bool GrimhollowDebugger::IsPanelShown() const { return _debugPanel != nullptr && _debugPanel->IsShown(); }
// These four accessors need the panel, so they may be called only once Awake has created it.
// IsPanelShown and Status can be called earlier.
eng::Dropdown* GrimhollowDebugger::DepthDropdown() const { return _debugPanel->DepthDropdown(); }
eng::Dropdown* GrimhollowDebugger::DepthEventDropdown() const { return _debugPanel->DepthEventDropdown(); }
eng::Toggle* GrimhollowDebugger::DepthEventToggle() const { return _debugPanel->DepthEventToggle(); }
eng::Label* GrimhollowDebugger::DiffLabel() const { return _debugPanel->DiffLabel(); }

// The text reaches the log even when there is no panel to show it.
void GrimhollowDebugger::Status(const std::string& text) {
  if (_debugPanel != nullptr) _debugPanel->SetStatus(text);
  Log(text);
}

// ---------------------------------------------------------------- progress

void GrimhollowDebugger::Unlock(std::initializer_list<Dungeons::DungeonType> dungeons, const char* opened) {
  // Marks the boss as killed in each listed dungeon. The callers list the dungeons that come
  // before the one to open: for the volcano, the haunted house and the caves. Their order does not
  // matter, as each only has a flag set, and one save after the loop covers them all.
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  for (Dungeons::DungeonType dungeon : dungeons) {
    if (TheDungeonData* data = persistent->GetDungeonData(dungeon)) {
      data->D_BossKilled = true;
    }
  }
  persistent->SavePlayerData();
  Status(std::string(opened) + " unlocked");
}

using DT = Dungeons::DungeonType;
void GrimhollowDebugger::UnlockCaves() { Unlock({DT::TheHauntedHouse}, "The caves"); }
void GrimhollowDebugger::UnlockVolcano() { Unlock({DT::TheCaves, DT::TheHauntedHouse}, "The volcano"); }
void GrimhollowDebugger::UnlockPrisons() {
  Unlock({DT::TheCaves, DT::TheVolcano, DT::TheHauntedHouse}, "The prisons");
}
void GrimhollowDebugger::UnlockAbyss() {
  Unlock({DT::TheCaves, DT::ThePrisons, DT::TheVolcano, DT::TheHauntedHouse}, "The abyss");
}

void GrimhollowDebugger::UnlockDifficulties() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  std::string text;
  for (Dungeons::DungeonType type : kAllDungeons) {
    TheDungeonData* data = persistent->GetDungeonData(type);
    if (data == nullptr) continue;
    // Each press moves a dungeon one step: difficulty 4 becomes 5 with the boss marked as killed,
    // and the next press finds 5 above 4 and completes the story instead. The difficulty therefore
    // never passes 5 here.
    if (data->D_Difficulty > kMaxDifficulty - 1) {
      data->D_StoryCompleted = true;
      text = "FULL STORY";
    } else {
      data->D_Difficulty += 1;
      data->D_BossKilled = true;
      text = "DIFF = " + std::to_string(data->D_Difficulty);
    }
  }
  if (DiffLabel() != nullptr) DiffLabel()->SetText(text);
  persistent->SavePlayerData();
  Status("Every dungeon: " + text);
}

void GrimhollowDebugger::UnlockEverything() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  // The amount is added to what the player has, so each press adds another 100000.
  persistent->ChangeCoinsAmount(kEverythingCoins, true);
  for (Dungeons::DungeonType type : kAllDungeons) {
    if (TheDungeonData* data = persistent->GetDungeonData(type)) {
      data->D_BossKilled = true;
      data->D_Difficulty = kMaxDifficulty;
      data->D_StoryCompleted = true;
    }
  }
  for (TownBuildingType building : kBuildings) {
    // IncreaseBuildingLevel takes no count, so the steps are made one by one.
    for (int i = 0; i < kEverythingLevels; ++i) persistent->IncreaseBuildingLevel(building);
  }
  if (Inventory* inventory = Inventory::Instance()) {
    inventory->AddItem(TownItemsRoot::Sword, kEverythingSwords);
    inventory->AddItem(TownItemsRoot::Shield, kEverythingShields);
    inventory->AddItem(TownItemsRoot::Sierum, kEverythingSerums);
  }
  // Saved after the dungeons, buildings and items have been changed, so one save follows all of
  // it.
  persistent->SavePlayerData();
  Status("Everything unlocked");
}

// ---------------------------------------------------------------- player

void GrimhollowDebugger::AddCoins() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  persistent->ChangeCoinsAmount(kCoinsAdded, true);
  // Reads the total back from the player's data, so the line shows what is really held.
  Status("Coins: " + std::to_string(persistent->Data().D_Player.D_PlayerCoins));
}

void GrimhollowDebugger::ResetCoins() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  // The call takes a change and not a new total, so the present amount is taken away: 250 coins
  // give a change of -250.
  persistent->ChangeCoinsAmount(-persistent->Data().D_Player.D_PlayerCoins, true);
  Status("Coins: " + std::to_string(persistent->Data().D_Player.D_PlayerCoins));
}

namespace {
// A free function shared by the four item buttons; it gets Status as a callback because that is a
// member. A false from the inventory means the item was not added, and the message then says that
// no more can be carried.
void AddItem(TownItemsRoot item, const char* what, const std::function<void(const std::string&)>& status) {
  Inventory* inventory = Inventory::Instance();
  if (inventory == nullptr) return;
  status(inventory->AddItem(item, 1) ? std::string("+1 ") + what
                                     : std::string("No more ") + what + " can be carried");
}
}  // namespace

void GrimhollowDebugger::AddPotion() {
  AddItem(TownItemsRoot::Potion, "potion", [this](const std::string& t) { Status(t); });
}
void GrimhollowDebugger::AddPortalStones() {
  AddItem(TownItemsRoot::Stone, "portal stone", [this](const std::string& t) { Status(t); });
}
void GrimhollowDebugger::AddAttack() {
  AddItem(TownItemsRoot::Sword, "sword", [this](const std::string& t) { Status(t); });
}
void GrimhollowDebugger::AddDefense() {
  AddItem(TownItemsRoot::Shield, "shield", [this](const std::string& t) { Status(t); });
}

void GrimhollowDebugger::GetScrolls() {
  ScrollsManager* scrolls = ScrollsManager::Instance();
  if (scrolls == nullptr) return;
  // Each kind is raised by one, so a kind added to the game needs an entry in kScrollOrder to be
  // given here.
  for (ScrollDataIdentifier kind : kScrollOrder) scrolls->ChangeScrollCount(kind, 1);
  Status("+1 scroll of each kind");
}

void GrimhollowDebugger::AddBounties() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  int enemies = 0;
  for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies()) {
    if (enemy == nullptr) continue;
    persistent->IncreaseBountyCount(enemy->Identifier(), kBountiesAdded);
    // Counts only the records that were credited, so the message leaves out null ones.
    ++enemies;
  }
  Status("+" + std::to_string(kBountiesAdded) + " bounties for " + std::to_string(enemies) + " enemies");
}

void GrimhollowDebugger::KillPlayer() {
  Persistent* persistent = Persistent::Instance();
  DungeonHUD* hud = DungeonHUD::Instance();
  if (persistent == nullptr || hud == nullptr) return;
  // Dead already: the death dialog is open, a second one would only stack on it.
  if (persistent->CurrentPlayerLife() <= 0) return;
  // Hidden before the blow, so the panel does not cover the death dialog.
  _debugPanel->Hide();
  Log("Killing the player");
  // Asks for exactly the life that is left: at 37 life the damage is 37.
  hud->DamagePlayer(persistent->CurrentPlayerLife(), false);
}

// ---------------------------------------------------------------- floor

void GrimhollowDebugger::GoDown() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  // Stays empty unless the box is ticked, and an empty value means that no event is forced.
  std::optional<std::string> forced;
  if (DepthEventToggle() != nullptr && DepthEventToggle()->IsOn()) {
    eng::Dropdown* events = DepthEventDropdown();
    Log("Debugging depth Event " + std::to_string(events->Value()) + ": " + events->SelectedText());
    forced = events->SelectedText();
  }
  // Value() is an index, and the list starts at "0", so entry "12" gives depth 12.
  const int depth = DepthDropdown() != nullptr ? DepthDropdown()->Value() : 0;
  _debugPanel->Hide();
  persistent->DescendInDungeon(depth, forced);
}

// Opens a quest's dialog if its template exists. Otherwise the panel stays open, so the answer can
// be read on its status line; the log gets the message twice, once in red and once through Status.
void GrimhollowDebugger::OpenQuest(PopupsTypes type, const char* what) {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  if (!PopupsManager::HasTemplate(type)) {
    const std::string text = std::string(what) + " is not in this build yet";
    LogRed(text);
    Status(text);
    return;
  }
  // Hidden first, so the panel does not lie over the dialog.
  _debugPanel->Hide();
  popups->OpenPopup(type);
}

void GrimhollowDebugger::OpenCardsMatchPopup() { OpenQuest(PopupsTypes::CardsMatchPopup, "The cards match quest"); }
void GrimhollowDebugger::OpenTriviaPopup() { OpenQuest(PopupsTypes::TriviaPopup, "The trivia quest"); }
void GrimhollowDebugger::OpenTapTapPopup() { OpenQuest(PopupsTypes::TapTapPopup, "The tap tap quest"); }

// ---------------------------------------------------------------- cell names

void GrimhollowDebugger::TileNameShown(eng::Label* label) {
  if (label != nullptr) _listOfTileNames.push_back(label);
}

void GrimhollowDebugger::SetShowTileNames(bool show) {
  _showTileNames = show;
  RememberedTileNames() = show;
  // The floor's own cells, not the remembered labels: a cell replaced since
  // then took its label with it.
  _listOfTileNames.clear();
  DungeonEngine* engine = DungeonEngine::Instance();
  // The choice has been stored by now, so with no floor built it is not lost: the next debugger's
  // Awake picks it up.
  if (engine == nullptr || !engine->IsBuilt()) return;
  for (Tile* tile : engine->ListOfTiles()) {
    if (tile == nullptr || tile->Elements() == nullptr) continue;
    if (show) {
      // ShowName comes before NameLabel, because a cell may have no label until its name is first
      // shown. For the same reason, switching off skips cells without one.
      tile->Elements()->ShowName(tile->CellName());
      TileNameShown(tile->Elements()->NameLabel());
    } else if (eng::Label* label = tile->Elements()->NameLabel()) {
      label->SetActive(false);
    }
  }
}
