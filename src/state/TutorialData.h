/*
 * Keeps independent flags that all start false, so a fresh tree counts nothing as seen; equality
 * compares every one.
 */
#pragma once

// Tutorial pages already shown.
class TutorialData {
 public:
  bool D_PortalTutorialSeen = false;
  bool D_CombatTutorialSeen = false;
  bool D_ShopTutorialSeen = false;
  bool D_ScrollsTutorialSeen = false;
  bool D_FirstTimeDungeonTutorialSeen = false;
  bool D_FirstTimeDungeonTutorial2Seen = false;
  bool D_LeaveReviewSeen = false;

  bool operator==(const TutorialData&) const = default;
};
