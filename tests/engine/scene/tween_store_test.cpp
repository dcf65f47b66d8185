// Tweens share one store whose slots are taken again once a tween is over: these cases pin that
// reuse never shows (stale handles, order of play, callbacks that start or kill tweens).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"

using eng::Ease;
using eng::Node;
using eng::Tween;

namespace {

TEST_F(SceneTest, AFinishedTweensHandleNeverReachesTheTweenThatTakesItsPlace) {
    auto* n = Root().AddChild<Node>();
    Tween old = Tween::Move(n, {10, 0}, 0.1f);
    Ticks(2);
    ASSERT_FALSE(old.IsActive());

    // The next tweens reuse the room of the finished one.
    int done = 0;
    Tween fresh = Tween::Move(n, {50, 0}, 1.0f).Ease(Ease::Linear).OnComplete([&] { ++done; });
    Tween copy = old;
    copy.Kill(true);
    old.Kill();
    old.Ease(Ease::InBack).Delay(3.0f).Loops(5).OnComplete([&] { done += 100; });
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(old.Target(), nullptr);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(fresh.Target(), n);
    EXPECT_EQ(Tween::CountOf(n), 1);

    Ticks(5);
    EXPECT_NEAR(n->Rect().anchoredPosition.x, 10.0f + 40.0f * 0.5f, 1e-3f);  // still linear, no delay
    Ticks(6);
    EXPECT_EQ(n->Rect().anchoredPosition.x, 50.0f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(SceneTest, TweensPlayInTheOrderTheyWereMadeWhateverRoomTheyTake) {
    auto* n = Root().AddChild<Node>();
    std::vector<std::string> calls;
    // Free a few places in the middle of the list, then fill them with later tweens.
    std::vector<Tween> early;
    for (int i = 0; i < 6; ++i) early.push_back(Tween::DelayedCall(n, 0.05f * static_cast<float>(i + 1), [] {}));
    Tween::DelayedCall(n, 0.25f, [&] { calls.push_back("first"); });  // due on the same frame as the next two
    early[1].Kill();
    early[3].Kill();
    Ticks(1);
    Tween::DelayedCall(n, 0.15f, [&] { calls.push_back("second"); });
    Tween::DelayedCall(n, 0.15f, [&] { calls.push_back("third"); });

    float value = 0.0f;
    Tween::Float(n, 0.0f, 1.0f, 0.2f, [&](float v) { value = v; });
    Tween::Float(n, 5.0f, 6.0f, 0.2f, [&](float v) { value = v; });  // written after: wins
    Ticks(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST_F(SceneTest, CallbacksMayStartManyTweensAndKillOthersMidPass) {
    auto* n = Root().AddChild<Node>();
    auto* other = Root().AddChild<Node>();
    Tween victim = Tween::Fade(other, 0.0f, 1.0f);
    int finished = 0;
    bool checked = false;
    // Enough new tweens to make the store grow while the pass holds on to the calling one.
    Tween::DelayedCall(n, 0.1f, [&] {
        victim.Kill();
        for (int i = 0; i < 300; ++i) Tween::DelayedCall(n, 0.0f, [&] { ++finished; });
        EXPECT_EQ(Tween::CountOf(n), 301);  // itself is done; the new ones wait for the next frame
    });
    Tween::DelayedCall(n, 0.1f, [&] {
        EXPECT_FALSE(victim.IsActive());
        checked = true;
    });
    Ticks(1);
    EXPECT_TRUE(checked);
    EXPECT_EQ(finished, 0);
    EXPECT_NEAR(other->Opacity(), 0.81f, 1e-4f);  // killed where its first step left it
    Ticks(1);
    EXPECT_EQ(finished, 300);
    EXPECT_EQ(eng::TweenManager::ActiveCount(), 0);
}

TEST_F(SceneTest, CompletingANodesTweensKeepsTheOnesItsCallbacksStart) {
    auto* n = Root().AddChild<Node>();
    std::vector<std::string> calls;
    Tween::Scale(n, 2.0f, 1.0f).OnComplete([&] {
        calls.push_back("scale");
        Tween::Fade(n, 0.5f, 1.0f).OnComplete([&] { calls.push_back("late fade"); });
    });
    Tween::Move(n, {30, 0}, 1.0f).OnComplete([&] { calls.push_back("move"); });
    Tween::Rotate(n, 45.0f, 1.0f).OnComplete([&] { calls.push_back("rotate"); });
    EXPECT_EQ(Tween::Kill(n, true), 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"scale", "move", "rotate"}));
    EXPECT_EQ(n->Rect().localScale, (eng::Vec2{2, 2}));
    EXPECT_EQ(n->Rect().anchoredPosition, (eng::Vec2{30, 0}));
    EXPECT_FLOAT_EQ(n->Rect().rotation, 45.0f);
    EXPECT_EQ(Tween::CountOf(n), 1);
    Ticks(12);
    EXPECT_EQ(calls.back(), "late fade");

    // A callback that kills the rest: those are not completed any more.
    auto* m = Root().AddChild<Node>();
    calls.clear();
    Tween::Move(m, {5, 0}, 1.0f).OnComplete([&] {
        calls.push_back("first");
        Tween::Kill(m);
    });
    Tween::Scale(m, 3.0f, 1.0f).OnComplete([&] { calls.push_back("second"); });
    EXPECT_EQ(Tween::Kill(m, true), 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(m->Rect().localScale, (eng::Vec2{1, 1}));
}

TEST_F(SceneTest, AFailingCallbackIsReportedAndEndsOnlyItsOwnTween) {
    auto* n = Root().AddChild<Node>();
    eng::LogCapture log;
    int after = 0;
    Tween thrower = Tween::DelayedCall(n, 0.1f, [] { throw std::runtime_error("boom"); });
    Tween badSetter = Tween::Float(n, 0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("bad value"); });
    Tween::DelayedCall(n, 0.1f, [&] { ++after; });
    Ticks(1);
    EXPECT_TRUE(log.Contains("A tween's completion failed: boom", eng::LogLevel::Error));
    EXPECT_TRUE(log.Contains("A tween failed and was killed: bad value", eng::LogLevel::Error));
    EXPECT_FALSE(thrower.IsActive());
    EXPECT_FALSE(badSetter.IsActive());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(eng::TweenManager::ActiveCount(), 0);
    // The slots they held serve again.
    Tween::DelayedCall(n, 0.1f, [&] { ++after; });
    Ticks(2);
    EXPECT_EQ(after, 2);
}

TEST_F(SceneTest, TweensAskedForWithoutALiveNodeTakeNoRoom) {
    Node* gone = Root().AddChild<Node>();
    gone->Destroy();
    Tween refused = Tween::Scale(gone, 2.0f, 0.1f).OnComplete([] { FAIL() << "never runs"; });
    Tween nothing = Tween::Move(nullptr, {1, 1}, 0.1f);
    EXPECT_FALSE(refused.IsActive());
    EXPECT_FALSE(nothing.IsActive());
    EXPECT_EQ(eng::TweenManager::ActiveCount(), 0);
    // A call needs no node: the node only bounds a tween's life.
    bool called = false;
    Tween::DelayedCall(nullptr, 0.1f, [&] { called = true; });
    Ticks(2);
    EXPECT_TRUE(called);
}

}  // namespace
