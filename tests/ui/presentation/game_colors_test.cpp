/*
 * Checks that GameColors hands out the colours of its palette and that Instance follows the newest
 * live object. The mapping test uses a made-up palette of distinct colours, while the default
 * palette is checked only for being opaque, not white and different per level.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "ui/GameColors.h"

using eng::Color;

namespace {

// Eleven distinct colours, so a property wired to the wrong field shows.
GameColors::Palette DistinctPalette() {
    GameColors::Palette p;
    // Red climbs and blue falls by one sixteenth per slot, from (0, 0.5, 1) to (0.625, 0.5,
    // 0.375). Sixteenths are exact in a float, so plain equality works, and green at 0.5 keeps
    // every slot apart from the white fallback.
    Color* slots[] = {&p.missingCoinsColor,     &p.level1Color,        &p.level2Color,       &p.level3Color,
                      &p.level4Color,           &p.level5Color,        &p.bombTileTextColor, &p.toxicGasTileTextColor,
                      &p.bleedingSkillColor,    &p.diseaseSkillColor,  &p.poisonSkillColor};
    float k = 0.0f;
    for (Color* slot : slots) {
        *slot = Color{k / 16.0f, 0.5f, 1.0f - k / 16.0f, 1.0f};
        k += 1.0f;
    }
    return p;
}

TEST_F(PresentationTest, LevelColorsMapOneToFiveAndEverythingElseIsWhite) {
    const GameColors::Palette p = DistinctPalette();
    auto* colors = Root().AddChild<GameColors>("Colors", p);
    // Levels 0 and 6 sit just outside the valid range and -1 covers negatives; all three must fall
    // back to white.
    const struct {
        int level;
        Color expected;
    } cases[] = {{1, p.level1Color}, {2, p.level2Color}, {3, p.level3Color}, {4, p.level4Color},
                 {5, p.level5Color}, {0, Color::White()}, {6, Color::White()}, {-1, Color::White()}};
    for (const auto& c : cases) EXPECT_EQ(colors->GetLevelColor(c.level), c.expected) << "level " << c.level;

    EXPECT_EQ(colors->MissingCoinsColor(), p.missingCoinsColor);
    EXPECT_EQ(colors->BombTileTextColor(), p.bombTileTextColor);
    EXPECT_EQ(colors->ToxicGasTileTextColor(), p.toxicGasTileTextColor);
    EXPECT_EQ(colors->BleedingSkillColor(), p.bleedingSkillColor);
    EXPECT_EQ(colors->DiseaseSkillColor(), p.diseaseSkillColor);
    EXPECT_EQ(colors->PoisonSkillColor(), p.poisonSkillColor);
}

TEST_F(PresentationTest, DefaultPaletteIsOpaqueAndGivesEveryLevelItsOwnColour) {
    auto* colors = Root().AddChild<GameColors>();
    for (int a = 1; a <= 5; ++a) {
        EXPECT_EQ(colors->GetLevelColor(a).a, 1.0f);
        EXPECT_NE(colors->GetLevelColor(a), Color::White());
        // Starting at a + 1 compares each of the ten pairs once.
        for (int b = a + 1; b <= 5; ++b) EXPECT_NE(colors->GetLevelColor(a), colors->GetLevelColor(b));
    }
}

TEST_F(PresentationTest, NewestPaletteIsTheInstanceUntilItIsDestroyed) {
    auto* first = Root().AddChild<GameColors>("First");
    auto* second = Root().AddChild<GameColors>("Second");
    EXPECT_EQ(GameColors::Instance(), second);
    // Destroying the older object first shows that its going away does not clear an Instance that
    // points to another object. A tick follows each Destroy before Instance is read.
    first->Destroy();
    eng::World::Tick(0.01f);
    EXPECT_EQ(GameColors::Instance(), second);  // an older one going away leaves the newest in place
    second->Destroy();
    eng::World::Tick(0.01f);
    EXPECT_EQ(GameColors::Instance(), nullptr);
}

}  // namespace
