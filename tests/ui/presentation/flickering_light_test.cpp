/*
 * Checks that FlickeringLight holds a steady intensity until ToggleFlicker(false) starts its
 * routine, and that ToggleFlicker(true) ends it. The manual clock drives the routine, so
 * intensities change only through Advance.
 */
#include <gtest/gtest.h>

#include <set>

#include "PresentationFixture.h"
#include "ui/FlickeringLight.h"

namespace {

TEST_F(PresentationTest, LightStaysSteadyUntilTheSwitchStartsTheFlicker) {
    auto* light = Root().AddChild<FlickeringLight>("Torch");
    EXPECT_FLOAT_EQ(light->minFlickerIntensity, 0.5f);
    EXPECT_FLOAT_EQ(light->maxFlickerIntensity, 2.5f);
    EXPECT_FLOAT_EQ(light->flickerSpeed, 0.035f);
    Advance(1.0f);
    EXPECT_FALSE(light->IsFlickering());
    EXPECT_FLOAT_EQ(light->Intensity(), 1.0f);
}

TEST_F(PresentationTest, FlickerDrawsIntensitiesInRangeEveryStepAndTrueStopsIt) {
    auto* light = Root().AddChild<FlickeringLight>("Torch");
    light->ToggleFlicker(false);  // the switch is "flicker off": false starts it
    light->ToggleFlicker(false);  // a second start does not double the flicker
    EXPECT_EQ(light->RunningRoutineCount(), 1);

    std::set<float> seen;
    for (int step = 0; step < 20; ++step) {
        // Each step outlasts the 0.035 s flicker interval, so a new intensity is due before every
        // reading. Asking for more than 15 different values out of 20 leaves room for chance
        // repeats.
        Advance(0.04f);
        EXPECT_GE(light->Intensity(), 0.5f);
        EXPECT_LE(light->Intensity(), 2.5f);
        seen.insert(light->Intensity());
    }
    EXPECT_GT(seen.size(), 15u);  // it changes about every 0.035 s

    light->ToggleFlicker(true);
    // Stopping keeps the last drawn intensity instead of going back to 1.
    const float frozen = light->Intensity();
    Advance(0.5f);
    EXPECT_FALSE(light->IsFlickering());
    EXPECT_FLOAT_EQ(light->Intensity(), frozen);
}

}  // namespace
