// A cell's effects on a later floor: the emitters an earlier floor never showed
// come back to the new cells, and must look and behave as new ones.

#include "dungeon/DungeonWorld.h"
#include "dungeon/TileElements.h"
#include "engine/ui/ParticleSystem.h"

namespace {

struct EffectLook {
  bool looping;
  float emissionRate;
  int burst;
  float shapeRadius;
  eng::Color startColor;
};

EffectLook LookOf(const eng::ParticleSystem& effect) {
  const auto& p = effect.Settings();
  return {p.looping, p.emissionRate, p.burst, p.shapeRadius, p.startColor};
}

void ExpectSameLook(const EffectLook& a, const EffectLook& b, const std::string& where) {
  EXPECT_EQ(a.looping, b.looping) << where;
  EXPECT_FLOAT_EQ(a.emissionRate, b.emissionRate) << where;
  EXPECT_EQ(a.burst, b.burst) << where;
  EXPECT_FLOAT_EQ(a.shapeRadius, b.shapeRadius) << where;
  EXPECT_FLOAT_EQ(a.startColor.r, b.startColor.r) << where;
  EXPECT_FLOAT_EQ(a.startColor.g, b.startColor.g) << where;
  EXPECT_FLOAT_EQ(a.startColor.b, b.startColor.b) << where;
}

}  // namespace

class CellEffects : public DungeonWorld {};

// The first floor plays some effects (those stay with their cells and go with
// them) and leaves the rest unshown; on the next floors every cell's effects
// must have a new one's settings, play, and go without harm.
TEST_F(CellEffects, EffectsOfLaterFloorsMatchNewOnes) {
  StartOpenFloor("TheHauntedHouse", 2);
  const EffectLook aura = LookOf(*TileAt(20)->Elements()->AuraEffect());
  const EffectLook gas = LookOf(*TileAt(21)->Elements()->ToxicGasEffect());
  for (int i = 0; i < 40; i += 3) {
    TileElements* elements = TileAt(i)->Elements();
    elements->PlayEnemiesAura();  // recoloured: must not reach a later floor's aura
    elements->PlayToxicGas();
    elements->PlayExplosion();
  }
  Advance(0.2f);

  for (int floor = 3; floor <= 4; ++floor) {
    StartOpenFloor("TheHauntedHouse", floor);
    for (int i = 0; i < 40; ++i) {
      TileElements* elements = TileAt(i)->Elements();
      ASSERT_NE(elements, nullptr);
      EXPECT_FALSE(elements->IsAuraPlaying()) << "cell " << i;
      EXPECT_FALSE(elements->IsToxicGasPlaying()) << "cell " << i;
      const std::string where = "floor " + std::to_string(floor) + " cell " + std::to_string(i);
      ExpectSameLook(LookOf(*elements->AuraEffect()), aura, where + " aura");
      ExpectSameLook(LookOf(*elements->ToxicGasEffect()), gas, where + " gas");
      elements->PlayTreasureAura();
      elements->PlayToxicGas();
    }
    Advance(0.5f);
    for (int i = 0; i < 40; ++i) {
      EXPECT_GT(TileAt(i)->Elements()->AuraEffect()->AliveCount(), 0) << "floor " << floor << " cell " << i;
    }
  }
}
