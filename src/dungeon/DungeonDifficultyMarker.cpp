/*
 * Shows a dungeon's difficulty as up to five skulls and its boss progress as up to five crosses.
 * Awake creates the ten pictures hidden; Init can then run repeatedly, since it hides them again
 * before turning on those the saved state calls for. Awake has to come first, because Init indexes
 * both rows directly.
 */
#include "dungeon/DungeonDifficultyMarker.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "state/Persistent.h"

DungeonDifficultyMarker::DungeonDifficultyMarker() : eng::Node("DungeonDifficultyMarker") {}

void DungeonDifficultyMarker::Awake() {
  // Two rows filling the marker's rectangle: skulls above, crosses below.
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < 5; ++i) {
      auto* image = AddChild<eng::Image>((row == 0 ? "Skull" : "Cross") + std::to_string(i + 1));
      image->SetTexture(row == 0 ? "Textures/UI/Skull" : "Textures/UI/Cross");
      image->SetPreserveAspect(true);
      image->SetRaycastTarget(false);
      // Each picture spans a fifth of the width: i = 2 runs from 0.4 to 0.6.
      image->Rect().anchorMin = {0.1f + 0.2f * static_cast<float>(i) - 0.1f, row == 0 ? 0.0f : 0.55f};
      image->Rect().anchorMax = {0.1f + 0.2f * static_cast<float>(i) + 0.1f, row == 0 ? 0.55f : 1.0f};
      image->Rect().sizeDelta = {0.0f, 0.0f};
      image->SetActive(false);
      (row == 0 ? skulls : crosses).push_back(image);
    }
  }
}

int DungeonDifficultyMarker::VisibleSkulls() const {
  int n = 0;
  for (auto* s : skulls) n += s->ActiveSelf() ? 1 : 0;
  return n;
}

int DungeonDifficultyMarker::VisibleCrosses() const {
  int n = 0;
  for (auto* c : crosses) n += c->ActiveSelf() ? 1 : 0;
  return n;
}

void DungeonDifficultyMarker::Init(Dungeons::DungeonType dungeonType) {
  for (std::size_t i = 0; i < skulls.size(); ++i) {
    skulls[i]->SetActive(false);
    if (i < crosses.size()) crosses[i]->SetActive(false);
  }
  Persistent* persistent = Persistent::Instance();
  // Without the state service both rows stay hidden and _difficulty keeps its last value.
  if (persistent == nullptr) return;
  if (eng::SceneManager::Instance().CurrentName() == EnumName(Persistent::Scenes::Dungeon)) {
    dungeonType = persistent->Data().D_Dungeons.D_CurrentDungeonType;
  }
  _difficulty = persistent->GetDungeonDifficulty(dungeonType);
  if (!persistent->IsDungeonUnlocked(dungeonType)) {
    SetActive(false);
    return;
  }
  SetActive(true);
  eng::Log::Info("Dungeon Difficulty Marker --- " + std::string(EnumName(dungeonType)) +
                 " difficulty: " + std::to_string(_difficulty));
  // The stored difficulty is uncapped but shows at most five skulls; at 7 no n equals it, so no
  // skull gets the tween.
  const int shown = _difficulty < 5 ? _difficulty : 5;
  for (int n = 1; n <= shown; ++n) {
    eng::Image* skull = skulls[static_cast<std::size_t>(n - 1)];
    skull->SetActive(true);
    // An earlier Init may have left this skull scaled by its tween.
    skull->Rect().localScale = {1.0f, 1.0f};
    if (n == _difficulty) eng::Tween::Scale(skull, 1.3f, 0.2f);
  }
  const TheDungeonData* data = persistent->GetDungeonData(dungeonType);
  if (data == nullptr || !data->D_BossKilled) return;
  crosses[0]->SetActive(true);
  // Each cross needs the one before it: difficulty 4 passes n = 2 and n = 3, giving three crosses
  // with the first.
  for (int n = 2; n <= 4; ++n) {
    if (data->D_Difficulty > n && crosses[static_cast<std::size_t>(n - 2)]->ActiveSelf()) {
      crosses[static_cast<std::size_t>(n - 1)]->SetActive(true);
    }
  }
  if (data->D_StoryCompleted) crosses[4]->SetActive(true);
}
