#pragma once
// The wizard: fifteen talents in five tiers of three. One talent per tier can
// be held, changed at any time for free; a talent above the wizard's level
// shows its lock and can be read but not chosen.

#include <array>

#include "town/TownBuilding.h"

class TalentsDataRecord;

class TownWizard : public TownBuilding {
 public:
  explicit TownWizard(::TownPopup* townPopup);
  ~TownWizard() override;

  static constexpr int kTalents = 15;
  static constexpr int kTiers = 5;

  void UpdateUI() override;
  void OnTalentButtonPressed(int talentIndex);
  bool IsTalentUnlocked(const TalentsDataRecord& talent) const;

  eng::Button* TalentButton(int i) const { return _buttons[Slot(i)]; }
  eng::Image* Frame(int i) const { return _frames[Slot(i)]; }
  eng::Image* Lock(int i) const { return _locks[Slot(i)]; }
  eng::Image* SelectedTalentIcon() const { return _selectedTalentIcon; }
  eng::Label* SelectedTalentName() const { return _selectedTalentName; }
  eng::Label* SelectedTalentDescription() const { return _selectedTalentDescription; }

 private:
  static std::size_t Slot(int i) { return static_cast<std::size_t>(i < 0 ? 0 : (i >= kTalents ? kTalents - 1 : i)); }
  void SelectTalent(int talentIndex);
  void SetTalentFrame(int talentIndex);
  void DisableFrames(int i, int ii, int iii);
  static const TalentsDataRecord* Talent(int talentIndex);

  std::array<eng::Button*, kTalents> _buttons{};
  std::array<eng::Image*, kTalents> _frames{};
  std::array<eng::Image*, kTalents> _locks{};
  std::array<eng::Image*, kTalents> _icons{};
  eng::Image* _selectedTalentIcon = nullptr;
  eng::Label* _selectedTalentName = nullptr;
  eng::Label* _selectedTalentDescription = nullptr;
};
