/*
 * Checks how BackgroundConstructor scatters decorations over a list of spawn points. Placement
 * happens inside AddChild, so the tests read the resulting nodes straight away without advancing
 * the clock. The fixture therefore puts the container node into the scene first, and the
 * decorations land under it. One test leaves that container out to cover the fallback.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "ui/BackgroundConstructor.h"

using eng::Vec2;

namespace {

// Points lie in a row at y 300, so a count of 3 gives x 100, 200 and 300. Whole coordinates let a
// rounded position be matched exactly later.
std::vector<Vec2> Points(int count) {
    std::vector<Vec2> points;
    for (int i = 0; i < count; ++i) points.push_back({100.0f + 100.0f * static_cast<float>(i), 300.0f});
    return points;
}

std::vector<BackgroundConstructor::Template> Templates() {
    return {[] { return std::make_unique<eng::Node>("Bones"); }, [] { return std::make_unique<eng::Node>("Moss"); }};
}

class BackgroundConstructorTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        auto* background = Root().AddChild<eng::Node>("Background");
        background->Rect().Stretch();
        container = background->AddChild<eng::Node>(BackgroundConstructor::kContainerName);
        container->Rect().Stretch();
    }
    eng::Node* container = nullptr;
};

TEST_F(BackgroundConstructorTest, PlacesDecorationsAtDistinctFreePointsUnderTheContainer) {
    const std::vector<Vec2> points = Points(6);
    auto* constructor = Root().AddChild<BackgroundConstructor>("Decor", 4, points, Templates());

    ASSERT_EQ(container->ChildCount(), 4u);
    std::set<std::pair<float, float>> places;
    for (const auto& child : container->Children()) {
        EXPECT_TRUE(child->Name() == "Bones" || child->Name() == "Moss");
        const Vec2 at = child->CanvasPivot();
        // Rounding removes float error from the canvas conversion, and the set merges equal
        // places, so four entries prove that no two decorations share a point.
        places.insert({std::round(at.x), std::round(at.y)});
        const float angle = child->Rect().rotation;
        EXPECT_EQ(angle, std::round(angle));
        EXPECT_GE(angle, -44.0f);
        EXPECT_LE(angle, 129.0f);
    }
    EXPECT_EQ(places.size(), 4u);
    for (const auto& [x, y] : places) {
        EXPECT_NE(std::find(points.begin(), points.end(), Vec2{x, y}), points.end());
    }
    int used = 0;
    for (bool u : constructor->UsedSpawnPoints()) used += u ? 1 : 0;
    EXPECT_EQ(used, 4);
}

TEST_F(BackgroundConstructorTest, MoreSpawnsThanPointsFillsEachPointOnceAndSkipsTheRest) {
    // Nine spawns over three points leave six without a free point, and those must be dropped
    // rather than stacked.
    Root().AddChild<BackgroundConstructor>("Decor", 9, Points(3), Templates());
    EXPECT_EQ(container->ChildCount(), 3u);
}

TEST_F(BackgroundConstructorTest, AnglesCoverTheWholeRangeAcrossManyPlacements) {
    int lowest = 1000, highest = -1000;
    for (int seed = 0; seed < 200; ++seed) {
        eng::Random::Shared().Seed(static_cast<uint32_t>(seed));
        // Earlier constructors are not removed, so the container gathers 200 x 10 = 2000
        // decorations. That is enough draws for both ends of the 174 possible whole angles to turn
        // up, and fixed seeds make the result repeatable.
        Root().AddChild<BackgroundConstructor>("Decor", 10, Points(10), Templates());
    }
    for (const auto& child : container->Children()) {
        lowest = std::min(lowest, static_cast<int>(child->Rect().rotation));
        highest = std::max(highest, static_cast<int>(child->Rect().rotation));
    }
    EXPECT_EQ(lowest, -44);
    EXPECT_EQ(highest, 129);
}

// Uses the plain fixture, which creates no container. The log capture must exist before AddChild,
// since the warning comes during construction.
TEST_F(PresentationTest, WithoutTheContainerDecorationsGoUnderTheConstructorWithAWarning) {
    eng::LogCapture log;
    auto* constructor = Root().AddChild<BackgroundConstructor>("Decor", 2, Points(2), Templates());
    EXPECT_EQ(constructor->ChildCount(), 2u);
    EXPECT_TRUE(log.Contains(BackgroundConstructor::kContainerName, eng::LogLevel::Warning));
}

}  // namespace
