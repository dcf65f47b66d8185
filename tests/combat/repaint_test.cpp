// The renderer repaints only the parts of a frame that differ from the last one.
// Whatever a fight and the floor under it do, the target must then hold the very
// pixels a whole repaint of the same frame gives.

#include "CombatWorld.h"

#include "engine/backend/sdl/SdlRenderer.h"

class RepaintTest : public CombatWorld {
 protected:
  struct Tally {
    int frames = 0, unchanged = 0, partial = 0, mismatched = 0, overKept = 0;
  };

  // n frames; after each, the partial result is compared with a whole repaint.
  void Frames(int n, Tally& tally, const char* phase) {
    eng::HeadlessPlatform& platform = World().Platform();
    eng::SdlRenderer* renderer = platform.Backend();
    ASSERT_NE(renderer, nullptr);
    for (int i = 0; i < n; ++i) {
      World().Frames(1);
      const auto& report = renderer->LastFlush();
      ++tally.frames;
      if (!report.changed) ++tally.unchanged;
      if (report.changed && !report.full) ++tally.partial;
      if (report.underKept) ++tally.overKept;
      const std::vector<uint32_t> left = platform.ReadPixels();
      renderer->RepaintShown();
      const std::vector<uint32_t> whole = platform.ReadPixels();
      ASSERT_EQ(left.size(), whole.size());
      size_t differing = 0, first = 0;
      for (size_t p = 0; p < left.size(); ++p)
        if (left[p] != whole[p] && differing++ == 0) first = p;
      if (differing > 0) {
        ++tally.mismatched;
        ADD_FAILURE() << phase << " frame " << i << ": " << differing << " pixels differ, first at (" << first % 540
                      << ", " << first / 540 << ")";
        if (tally.mismatched > 3) return;
      }
    }
  }
};

TEST_F(RepaintTest, PartialRepaintsMatchWholeOnesThroughAFight) {
  StartFloor(2, "LightsUp");
  SetPlayer(400, 7, 3);
  EnemyTile* tile = Enemy(EnemyDataIdentifier::Zombie);
  tile->SetEnemyLife(60);
  Tally tally;
  Frames(40, tally, "floor");
  EnemyPopup* fight = OpenPlayerFight(tile);
  ASSERT_NE(fight, nullptr);
  Frames(40, tally, "opening");
  for (int round = 0; round < 3 && World().Find("AttackButton") != nullptr; ++round) {
    Tap("AttackButton");
    Frames(70, tally, "exchange");
  }
  fight->UI()->ShowCriticalHitMessage();
  Frames(40, tally, "critical hit");
  CloseAllPopups();
  Frames(40, tally, "closing");
  EXPECT_EQ(tally.mismatched, 0);
  // The comparison means something only if both kinds of frame came up.
  EXPECT_GT(tally.partial, tally.frames / 4) << "frames repainted in part";
  EXPECT_GT(tally.overKept, tally.frames / 4) << "frames painted over the kept board under the dialog";
}
