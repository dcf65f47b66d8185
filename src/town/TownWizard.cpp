/*
 * Lays out the talent grid and the details strip below it, and keeps both in step with the save
 * data. A talent's index ties everything together: index / 3 is its tier, index % 3 its column,
 * and the same index finds its button, frame, lock, icon and table row. A press on an unlocked
 * talent moves the tier's frame, stores the index and saves; any valid press fills the details
 * strip. UpdateUI goes the other way, from the stored choices and the current level to frames and
 * locks.
 */
#include "town/TownWizard.h"

#include <string>

#include "audio/AudioEngine.h"
#include "data/RecordsHelper.h"
#include "data/TalentsDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "town/TownStyle.h"

namespace {
constexpr float kFirstTierY = 95.0f;
// Each plate is 186 high, so this step leaves a gap of 12 between tiers. The last row is centred
// at 95 + 4 * 198 = 887, well above the details strip.
constexpr float kTierStep = 198.0f;
constexpr float kFirstColumnX = -120.0f;
constexpr float kColumnStep = 230.0f;
constexpr float kDetailsY = 1120.0f;

std::string IconPath(int i) { return "Textures/UI/Talents/Talent_" + std::to_string(i); }
}  // namespace

TownWizard::TownWizard(::TownPopup* townPopup) : TownBuilding(townPopup, TownBuildingType::Wizard, "Wizard") {
  using namespace town_style;
  for (int tier = 0; tier < kTiers; ++tier) {
    const float y = kFirstTierY + kTierStep * static_cast<float>(tier);
    PlateAt(Content(), "TierPlate" + std::to_string(tier + 1), {0.0f, y}, {1000.0f, 186.0f});
    auto* label = TextAt(Content(), "TierLabel" + std::to_string(tier + 1), {-390.0f, y}, {200.0f, 120.0f}, 44.0f,
                         LevelColor(tier + 1));
    label->SetText("Tier " + std::to_string(tier + 1));
    label->SetFontPath(kTitleFont);
  }
  for (int i = 0; i < kTalents; ++i) {
    // Talent 7 lands in tier 2, column 1, which puts it at x = -120 + 230 = 110 and y = 95 + 2 *
    // 198 = 491.
    const int tier = i / 3;
    const float x = kFirstColumnX + kColumnStep * static_cast<float>(i % 3);
    const float y = kFirstTierY + kTierStep * static_cast<float>(tier);
    auto* button = Content().AddChild<eng::Button>("TalentButton" + std::to_string(i));
    button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
    button->Rect().anchoredPosition = {x, y};
    button->Rect().sizeDelta = {172.0f, 172.0f};
    button->SetColor(eng::Color{0.12f, 0.09f, 0.15f, 1.0f});
    // The selection glow lies under the icon; the icon and lock come above it.
    _frames[Slot(i)] = ImageAt(*button, "Frame", "Textures/UI/TileFrame", {0.0f, 86.0f}, {200.0f, 200.0f});
    _frames[Slot(i)]->SetPreserveAspect(false);
    _frames[Slot(i)]->SetColor(kGold);
    _icons[Slot(i)] = ImageAt(*button, "Icon", IconPath(i), {0.0f, 86.0f}, {140.0f, 140.0f});
    _locks[Slot(i)] = ImageAt(*button, "Lock", "Textures/UI/Lock", {0.0f, 86.0f}, {96.0f, 96.0f});
    _frames[Slot(i)]->SetActive(false);
    // The index is captured by value, because the loop variable is gone by the time a press
    // arrives.
    button->OnClick.Subscribe([this, i] { OnTalentButtonPressed(i); });
    _buttons[Slot(i)] = button;
  }

  PlateAt(Content(), "TalentDetails", {0.0f, kDetailsY}, {1000.0f, 240.0f});
  _selectedTalentIcon = ImageAt(Content(), "SelectedTalentIcon", "", {-400.0f, kDetailsY}, {170.0f, 170.0f});
  _selectedTalentName = TextAt(Content(), "SelectedTalentName", {90.0f, kDetailsY - 70.0f}, {780.0f, 70.0f}, 52.0f, kGold);
  _selectedTalentName->SetFontPath(kTitleFont);
  _selectedTalentDescription =
      TextAt(Content(), "SelectedTalentDescription", {90.0f, kDetailsY + 40.0f}, {780.0f, 130.0f}, 40.0f, kBody);
  // The details stay hidden until the first press, as there is nothing to describe before it.
  _selectedTalentIcon->SetActive(false);
  _selectedTalentName->SetActive(false);
  _selectedTalentDescription->SetActive(false);
}

TownWizard::~TownWizard() = default;

// Looks the talent up by its position in the table, so the order of rows decides which button
// shows which talent. Returns null for an index outside the table.
const TalentsDataRecord* TownWizard::Talent(int i) {
  const auto talents = RecordsHelper::GetAllTalents();
  return i >= 0 && static_cast<std::size_t>(i) < talents.size() ? talents[static_cast<std::size_t>(i)] : nullptr;
}

bool TownWizard::IsTalentUnlocked(const TalentsDataRecord& talent) const { return Level() >= talent.Level(); }

void TownWizard::UpdateUI() {
  if (Persistent* persistent = Persistent::Instance()) {
    // Each tier's entry holds a talent index from 0 to 14, not a column from 0 to 2. An entry out
    // of range draws no frame and leaves the frames as they were.
    TownData& town = persistent->Data().D_Town;
    // Each tier's entry holds a talent index from 0 to 14, not a column from 0 to 2. An entry out
    // of range leaves the frames as they were.
    for (int tier = 0; tier < kTiers; ++tier) SetTalentFrame(*town.TalentAtTier(tier));
  }
  const auto talents = RecordsHelper::GetAllTalents();
  for (int j = 0; j < kTalents; ++j) {
    const TalentsDataRecord* talent = static_cast<std::size_t>(j) < talents.size() ? talents[static_cast<std::size_t>(j)] : nullptr;
    // A talent without a row cannot be chosen; it stays locked.
    const bool locked = talent == nullptr || !IsTalentUnlocked(*talent);
    _locks[Slot(j)]->SetActive(locked);
    // Locked icons are tinted darker rather than hidden, so the talent can still be recognised
    // under its lock.
    _icons[Slot(j)]->SetColor(locked ? eng::Color{0.45f, 0.42f, 0.5f, 1.0f} : eng::Color::White());
  }
  TownBuilding::UpdateUI();
}

void TownWizard::DisableFrames(int i, int ii, int iii) {
  for (int index : {i, ii, iii}) {
    if (index >= 0 && index < kTalents) _frames[Slot(index)]->SetActive(false);
  }
}

// Moves the glow within one tier: for talent 7 it clears 6, 7 and 8, then lights 7. Other tiers
// are untouched. This changes only the picture; SelectTalent stores the choice.
void TownWizard::SetTalentFrame(int i) {
  if (i < 0 || i >= kTalents) return;
  const int tier = i / 3;
  DisableFrames(3 * tier, 3 * tier + 1, 3 * tier + 2);
  eng::Log::Info("Enabling Talent frame " + std::to_string(i));
  _frames[Slot(i)]->SetActive(true);
}

void TownWizard::OnTalentButtonPressed(int i) {
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (i < 0 || i >= kTalents) return;
  const TalentsDataRecord* talent = Talent(i);
  // Only this branch changes the held talent. A locked talent skips it and still reaches the
  // details below, and one without a table row shows its icon with empty texts.
  if (talent != nullptr && IsTalentUnlocked(*talent)) {
    SetTalentFrame(i);
    SelectTalent(i);
  }
  // Reuses the texture already on the grid icon, so both pictures match.
  _selectedTalentIcon->SetTexture(_icons[Slot(i)]->GetTexture());
  _selectedTalentName->SetText(talent != nullptr ? talent->Name() : std::string());
  _selectedTalentDescription->SetText(talent != nullptr ? talent->Description() : std::string());
  _selectedTalentIcon->SetActive(true);
  _selectedTalentName->SetActive(true);
  _selectedTalentDescription->SetActive(true);
}

// Writes the choice through the pointer to its tier's entry, replacing the one held before, then
// saves at once. Talent 7 goes into the entry for tier index 2, which the log calls level 3. Does
// nothing when there is no save object.
void TownWizard::SelectTalent(int i) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr || i < 0 || i >= kTalents) return;
  const int tier = i / 3;
  *persistent->Data().D_Town.TalentAtTier(tier) = i;
  eng::Log::Info("Changed Talent Level " + std::to_string(tier + 1) + " to: " + std::to_string(i));
  dungeon_links::Saving("Talent choice", [persistent] { persistent->SavePlayerData(); });
}
