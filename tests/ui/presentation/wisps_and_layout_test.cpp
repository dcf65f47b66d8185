/*
 * Tests two scenery helpers in a live node tree. The first hands out destinations and keeps a
 * current and a next point, which its tests follow draw by draw and then with lists that offer no
 * distinct point. The second lines given elements up in a row, and does so on its first tick, so
 * its test reads positions before and after one tick.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Log.h"
#include "ui/SortParticles.h"
#include "ui/WispsManager.h"

using eng::Vec2;

namespace {

TEST_F(PresentationTest, WispsNeverGoToTheSamePointTwiceInARowAndVisitEveryPoint) {
    auto* wisps = Root().AddChild<WispsManager>(
        "Wisps", std::vector<Vec2>{{100, 100}, {900, 200}, {500, 1500}});
    std::set<std::pair<float, float>> visited;
    Vec2 previous = wisps->next;
    for (int i = 0; i < 200; ++i) {
        const Vec2 next = wisps->GetNextDestination();
        // A draw shifts the pair along: the old next becomes current, and the returned point is
        // the new next.
        EXPECT_EQ(wisps->current, previous);
        EXPECT_FALSE(next == previous) << "draw " << i;
        EXPECT_EQ(wisps->next, next);
        visited.insert({next.x, next.y});
        previous = next;
    }
    EXPECT_EQ(visited.size(), 3u);
}

TEST_F(PresentationTest, WispsWithoutADistinctPointLogInsteadOfDrawingForever) {
    auto* wisps = Root().AddChild<WispsManager>("Wisps");
    eng::LogCapture log;
    EXPECT_EQ(wisps->GetNextDestination(), (Vec2{0, 0}));
    EXPECT_TRUE(log.Contains("no destinations", eng::LogLevel::Error));

    // Entries with equal coordinates count as one place, so a list of two can still leave nowhere
    // to go.
    wisps->destinations = {{40, 40}, {40, 40}};
    EXPECT_EQ(wisps->GetNextDestination(), (Vec2{40, 40}));  // from (0, 0): a real move
    EXPECT_EQ(wisps->GetNextDestination(), (Vec2{40, 40}));  // nowhere else to go
    EXPECT_TRUE(log.Contains("stay put", eng::LogLevel::Warning));
}

TEST_F(PresentationTest, SortParticlesLinesElementsUpTwentyUnitsApartOnTheZeroLine) {
    std::vector<eng::Node*> elements;
    for (int i = 0; i < 3; ++i) {
        auto* e = Root().AddChild<eng::Node>("Fx" + std::to_string(i));
        e->Rect().anchoredPosition = {10.0f, 50.0f + static_cast<float>(i)};
        elements.push_back(e);
    }
    Root().AddChild<SortParticles>("Sort", elements);
    EXPECT_EQ(elements[1]->Rect().anchoredPosition, (Vec2{10.0f, 51.0f}));  // not before its first frame
    eng::World::Tick(0.01f);
    // The first element keeps its x of 10 and the others follow at 30 and 50, while y drops from
    // 50, 51 and 52 to 0.
    EXPECT_EQ(elements[0]->Rect().anchoredPosition, (Vec2{10.0f, 0.0f}));
    EXPECT_EQ(elements[1]->Rect().anchoredPosition, (Vec2{30.0f, 0.0f}));
    EXPECT_EQ(elements[2]->Rect().anchoredPosition, (Vec2{50.0f, 0.0f}));
}

}  // namespace
