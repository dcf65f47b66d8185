/*
 * Builds the victory dialog in the constructor and fills it in Open from the game state: the
 * beaten difficulty picks the wording, and the current dungeon supplies the boss's name and
 * picture. The two buttons then go back to that state, to leave the dungeon or to open the story
 * dialog on it. X_Button is not set and neither button has a name that BasePopup::OnBack looks
 * for, so the back key does not answer the dialog through them.
 */
#include "ui/popups/BossKillPopup.h"

#include "audio/AudioEngine.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "dungeon/DungeonDifficultyMarker.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/StoryPageDetails.h"

BossKillPopup::BossKillPopup() : BasePopup("BossKillPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {980.0f, 1400.0f});
  popup_style::Text(*panel, "Title", 60.0f, 110.0f, 72.0f, popup_style::kTitleColor)->SetText("Victory!");
  _bossImage = panel->AddChild<eng::Image>("BossImage");
  _bossImage->SetPreserveAspect(true);
  _bossImage->SetRaycastTarget(false);
  _bossImage->Rect().anchorMin = _bossImage->Rect().anchorMax = {0.5f, 0.0f};
  _bossImage->Rect().anchoredPosition = {0.0f, 330.0f};
  _bossImage->Rect().sizeDelta = {300.0f, 300.0f};
  _defeatedLabel = popup_style::Text(*panel, "DefeatedLabel", 500.0f, 110.0f, 52.0f, popup_style::kBodyColor);
  _difficultyMarker = panel->AddChild<DungeonDifficultyMarker>();
  _difficultyMarker->Rect().anchorMin = _difficultyMarker->Rect().anchorMax = {0.5f, 0.0f};
  _difficultyMarker->Rect().anchoredPosition = {0.0f, 700.0f};
  _difficultyMarker->Rect().sizeDelta = {420.0f, 170.0f};
  _difficultyLabel = popup_style::Text(*panel, "DifficultyLabel", 800.0f, 130.0f, popup_style::kBodySize,
                                       popup_style::kBodyColor);
  _nextDungeonLabel = popup_style::Text(*panel, "NextDungeonLabel", 935.0f, 130.0f, popup_style::kBodySize,
                                        eng::Color::FromHex("#9fd36a"));
  _storybookButton =
      popup_style::TextButton(*panel, "StorybookButton", "Story Book", {-230.0f, 540.0f}, {420.0f, 150.0f});
  _exitDungeonButton =
      popup_style::TextButton(*panel, "ExitDungeonButton", "Back to Map", {230.0f, 540.0f}, {420.0f, 150.0f});
  _exitDungeonButton->OnClick.Subscribe([this] { OnExitButtonPressed(); });
  _storybookButton->OnClick.Subscribe([this] { OnStorybookButtonPressed(); });
}

void BossKillPopup::Open(const std::any& extraData) {
  // The opening starts before any data is read, so the dialog still appears, with the texts it was
  // built with, when there is no game state.
  BasePopup::Open(extraData);
  AudioEngine::Play(AudioEngine::Clips::BossDeath);
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  const Dungeons::DungeonType current = persistent->Data().D_Dungeons.D_CurrentDungeonType;

  // Three sources in order: the recorded defeat, replaced by extra data that holds exactly an int,
  // and the dungeon's current difficulty when the result is 0 or less. With no extra data, a
  // record of 0 and a D_Difficulty of 2, beatenAt becomes 2.
  int beatenAt = persistent->LastBossDefeatDifficulty();
  if (const int* given = ExtraAs<int>(extraData)) beatenAt = *given;
  if (beatenAt <= 0) beatenAt = persistent->CurrentDungeonData().D_Difficulty;

  std::string nextName;
  const bool hasNext = current != Dungeons::DungeonType::TheAbyss;
  if (hasNext) {
    // The next dungeon is the one whose identifier is one higher, so the identifier values must
    // follow the order in which dungeons open. nextName stays empty when no record matches.
    const auto nextId = static_cast<DungeonDataIdentifier>(static_cast<int>(Dungeons::ConvertToIdentifier(current)) + 1);
    for (const DungeonDataRecord* record : RecordsHelper::GetAllDungeons()) {
      if (record != nullptr && record->Identifier() == nextId) nextName = record->NameEn();
    }
  }
  // Only a win at difficulty 1 announces a dungeon: 2 hides the label, and so does 1 in TheAbyss,
  // which has no successor.
  if (beatenAt == 1 && hasNext) {
    _nextDungeonLabel->SetActive(true);
    _nextDungeonLabel->SetText("You can now access a new dungeon: " + nextName);
  } else {
    _nextDungeonLabel->SetActive(false);
  }
  _difficultyLabel->SetText(beatenAt == 5 ? "You have completed the game at hardest difficulty!"
                                          : "Difficulty and rewards for this dungeon have increased");

  const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
  const EnemyDataRecord* boss = dungeon != nullptr ? dungeon->Boss() : nullptr;
  if (dungeon != nullptr) {
    // The texture is looked up by the enum name of the boss identifier, so renaming an enum value
    // changes the picture asked for.
    _bossImage->SetTexture(dungeon_links::GetTexture(std::string(EnumName(dungeon->BossIdentifier())), "Enemies"));
  }
  _defeatedLabel->SetText("You have defeated " + (boss != nullptr ? boss->NameEn() : std::string()));
  _difficultyMarker->Init(current);
}

void BossKillPopup::OnExitButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::StartGame);
  // Turned off before the exit begins, so that a second tap does not ask for it again.
  _exitDungeonButton->SetInteractable(false);
  if (Persistent* persistent = Persistent::Instance()) persistent->ExitDungeon();
}

void BossKillPopup::OnStorybookButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::StartGame);
  Persistent* persistent = Persistent::Instance();
  PopupsManager* popups = PopupsManager::Instance();
  if (persistent == nullptr || popups == nullptr) return;
  // Read at the moment of the tap, because Open does not keep beatenAt; the difficulty sent is the
  // dungeon's current one.
  StoryPageDetails details;
  details.difficulty = persistent->CurrentDungeonData().D_Difficulty;
  details.dungeon = persistent->Data().D_Dungeons.D_CurrentDungeonType;
  popups->OpenPopup(PopupsTypes::StoryPopup, details);
}

void BossKillPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::BossKill, [] { return std::make_unique<BossKillPopup>(); });
}
