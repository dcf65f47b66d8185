#pragma once

// Building levels (1 to 5) and the talent chosen per wizard level (a talent
// index, -1 for none).
class TownData {
 public:
  int D_AlchemistLevel = 1;
  int D_BlacksmithLevel = 1;
  int D_HunterLevel = 1;
  int D_WizardLevel = 1;
  int D_TalentLevelOne = -1;
  int D_TalentLevelTwo = -1;
  int D_TalentLevelThree = -1;
  int D_TalentLevelFour = -1;
  int D_TalentLevelFive = -1;

  bool operator==(const TownData&) const = default;
};
