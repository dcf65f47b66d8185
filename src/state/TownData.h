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

  // The talent slot of a wizard tier (0 to 4, a talent index divided by 3);
  // nullptr for any other tier.
  int* TalentAtTier(int tier) {
    switch (tier) {
      case 0: return &D_TalentLevelOne;
      case 1: return &D_TalentLevelTwo;
      case 2: return &D_TalentLevelThree;
      case 3: return &D_TalentLevelFour;
      case 4: return &D_TalentLevelFive;
      default: return nullptr;
    }
  }

  bool operator==(const TownData&) const = default;
};
