/*
 * Runs tweens frame by frame and compares node properties, setter values and callback counts with
 * figures worked out by hand. A test starts tweens on a node, advances the world with Ticks, whose
 * steps are 0.1 s, and reads the result, so five ticks are half of a one second tween. Most
 * figures use Linear easing to keep that sum simple. The later cases cover how tweens end: by
 * completion, by Kill, with their node, or through an Animator trigger.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Tween.h"

using eng::Ease;
using eng::LoopType;
using eng::Node;
using eng::Tween;
using eng::Vec2;

namespace {

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // The list is written by hand, so a new curve is covered only once it is added here.
    const Ease all[] = {Ease::Linear,   Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine,   Ease::InOutSine,
                        Ease::InCirc,   Ease::OutCirc,  Ease::InOutCirc, Ease::InBack,   Ease::OutBack,
                        Ease::OutBounce, Ease::OutElastic};
    for (Ease e : all) {
        EXPECT_NEAR(eng::Evaluate(e, 0.0f), 0.0f, 1e-5f) << static_cast<int>(e);
        EXPECT_NEAR(eng::Evaluate(e, 1.0f), 1.0f, 1e-5f) << static_cast<int>(e);
        // Close to the ends the curves must be continuous (no jump at the clamp).
        EXPECT_NEAR(eng::Evaluate(e, 1e-4f), 0.0f, 0.02f) << static_cast<int>(e);
        // The tolerance has to fit the circular curves, which are steepest at one end: InCirc at
        // 0.9999 is still sqrt(1 - 0.9999 * 0.9999), about 0.014, short of 1.
        EXPECT_NEAR(eng::Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.02f) << static_cast<int>(e);
    }
    EXPECT_FLOAT_EQ(eng::Evaluate(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(eng::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    // The curve is sqrt(1 - (t - 1)^2), so t = 0.5 gives sqrt(0.75), about 0.866.
    EXPECT_NEAR(eng::Evaluate(Ease::OutCirc, 0.5f), std::sqrt(0.75f), 1e-6f);
    EXPECT_NEAR(eng::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // A tweened value may therefore leave the range between its start and end on the way.
    EXPECT_GT(eng::Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
}

TEST_F(SceneTest, TweensReachTheirEndValuesAndInterpolateOnTheWay) {
    auto* n = Root().AddChild<Node>();
    n->Rect().anchoredPosition = {0, 0};
    n->Rect().localScale = {0.7f, 0.7f};
    n->SetOpacity(0.0f);
    float value = -1.0f;
    eng::Color color{};
    Tween::Move(n, {100, -50}, 1.0f).Ease(Ease::Linear);
    Tween::Scale(n, 1.0f, 0.3f).Ease(Ease::OutCirc);
    Tween::Rotate(n, 90.0f, 0.5f).Ease(Ease::Linear);
    Tween::Fade(n, 1.0f, 0.2f);
    Tween::Float(n, 10.0f, 20.0f, 1.0f, [&](float v) { value = v; }).Ease(Ease::Linear);
    Tween::ColorTo(n, eng::Color::Red(), eng::Color::White(), 0.3f, [&](eng::Color c) { color = c; });

    EXPECT_EQ(n->Rect().anchoredPosition, (Vec2{0, 0}));  // nothing moves before the first frame
    // Half a second in, x is 100 * 0.5 = 50, y is -50 * 0.5 = -25 and the float is 10 + 10 * 0.5 =
    // 15.
    Ticks(5);
    EXPECT_NEAR(n->Rect().anchoredPosition.x, 50.0f, 1e-3f);
    EXPECT_NEAR(n->Rect().anchoredPosition.y, -25.0f, 1e-3f);
    EXPECT_NEAR(value, 15.0f, 1e-3f);
    Ticks(5);
    // Compared exactly: the last step has to land on the end value itself, without rounding left
    // over from the frames.
    EXPECT_EQ(n->Rect().anchoredPosition, (Vec2{100, -50}));
    EXPECT_EQ(n->Rect().localScale, (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(n->Rect().rotation, 90.0f);
    EXPECT_FLOAT_EQ(n->Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(value, 20.0f);
    EXPECT_EQ(color, eng::Color::White());
    EXPECT_EQ(eng::TweenManager::ActiveCount(), 0);
}

TEST_F(SceneTest, DelayRelativeAndStartValueReadAfterTheDelay) {
    auto* n = Root().AddChild<Node>();
    n->Rect().rotation = 10.0f;
    // Relative adds the 360 to the start value, and that is read when the delay is over. The end
    // is thus 20 + 360 = 380, not the 370 that the rotation at creation would give.
    auto spin = Tween::Rotate(n, 360.0f, 1.0f).Relative().Ease(Ease::Linear).Delay(0.5f);
    n->Rect().rotation = 20.0f;  // changed before the tween begins: it starts from here
    Ticks(5);
    EXPECT_FLOAT_EQ(n->Rect().rotation, 20.0f);
    EXPECT_TRUE(spin.IsActive());
    Ticks(10);
    EXPECT_NEAR(n->Rect().rotation, 380.0f, 1e-3f);
    EXPECT_FALSE(spin.IsActive());
}

// One loop mode and count, with the values expected in the second cycle and after the last.
struct LoopCase {
    LoopType type;
    int loops;
    float at1200ms;  // 0.2 s into the second 1 s cycle
    float end;
};

TEST_F(SceneTest, LoopsRestartYoyoAndIncremental) {
    // Each cycle runs from 0 to 10. At 1.2 s Restart has begun again and shows 2, Yoyo is on its
    // way back at 10 - 2 = 8, and Incremental builds on the first cycle with 10 + 2 = 12. Yoyo
    // ends at 0 after an even number of cycles and at 10 after an odd one; three Incremental
    // cycles end at 30.
    const LoopCase cases[] = {
        {LoopType::Restart, 2, 2.0f, 10.0f},
        {LoopType::Yoyo, 2, 8.0f, 0.0f},
        {LoopType::Yoyo, 3, 8.0f, 10.0f},
        {LoopType::Incremental, 3, 12.0f, 30.0f},
    };
    for (const auto& c : cases) {
        // The node is created after the reset, so no case works with anything from the one before.
        eng::World::Reset();
        auto* n = Root().AddChild<Node>();
        float v = -1.0f;
        int completions = 0;
        Tween::Float(n, 0.0f, 10.0f, 1.0f, [&](float x) { v = x; })
            .Ease(Ease::Linear)
            .Loops(c.loops, c.type)
            .OnComplete([&] { ++completions; });
        Ticks(12);
        EXPECT_NEAR(v, c.at1200ms, 1e-3f) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(completions, 0);
        // Together with the 12 ticks above this runs 1.2 s past the end, which shows that the
        // value stays put and that completion is raised once for the whole run, not once per
        // cycle.
        Ticks(c.loops * 10);
        EXPECT_NEAR(v, c.end, 1e-3f) << static_cast<int>(c.type) << " x" << c.loops;
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(SceneTest, EndlessLoopsNeverCompleteUntilKilled) {
    auto* n = Root().AddChild<Node>();
    int completions = 0;
    auto t = Tween::Rotate(n, 360.0f, 0.3f).Relative().Loops(-1, LoopType::Incremental).OnComplete([&] { ++completions; });
    // Ten seconds hold 33 full turns of 0.3 s, at least 33 * 360 = 11880 degrees, which clears the
    // bound of 10800 below.
    Ticks(100);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_GT(n->Rect().rotation, 360.0f * 30.0f);
    // An endless tween has no last cycle, so completing it means finishing the turn under way; the
    // rotation is then a whole multiple of 360.
    t.Kill(true);  // completes the current turn
    EXPECT_EQ(completions, 1);
    EXPECT_NEAR(std::fmod(n->Rect().rotation, 360.0f), 0.0f, 1e-2f);
}

TEST_F(SceneTest, KillWithAndWithoutCompletion) {
    auto* n = Root().AddChild<Node>();
    int done = 0;
    auto move = Tween::Move(n, {100, 0}, 1.0f).Ease(Ease::Linear).OnComplete([&] { ++done; });
    Ticks(3);
    move.Kill();
    EXPECT_NEAR(n->Rect().anchoredPosition.x, 30.0f, 1e-3f);  // stays where it was
    Ticks(10);
    EXPECT_NEAR(n->Rect().anchoredPosition.x, 30.0f, 1e-3f);
    EXPECT_EQ(done, 0);

    Tween::Move(n, {200, 0}, 1.0f).OnComplete([&] { ++done; });
    Tween::Fade(n, 0.0f, 1.0f).Delay(5.0f);  // not begun yet: completes from its delay
    // The return value counts the tweens ended, including the fade that was still waiting out its
    // delay.
    EXPECT_EQ(Tween::Kill(n, true), 2);
    EXPECT_EQ(n->Rect().anchoredPosition.x, 200.0f);
    EXPECT_EQ(n->Opacity(), 0.0f);
    // Only the second move counts: the first was killed without completion, so its callback never
    // ran.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::CountOf(n), 0);

    // Killing without completion takes the node's tweens only, wherever they sit in the list.
    auto* other = Root().AddChild<Node>();
    // The two nodes' tweens are made in turn, so those to be killed are not next to each other.
    Tween::Move(n, {0, 0}, 1.0f).OnComplete([&] { ++done; });
    Tween::Move(other, {50, 0}, 0.5f).Ease(Ease::Linear);
    Tween::Fade(n, 1.0f, 1.0f);
    Tween::Scale(other, 2.0f, 0.5f);
    EXPECT_EQ(Tween::Kill(n), 2);
    EXPECT_EQ(Tween::Kill(n), 0);
    EXPECT_EQ(Tween::CountOf(other), 2);
    Ticks(10);
    // The new move was killed before its first step, so x is still where the completed one put it.
    EXPECT_EQ(n->Rect().anchoredPosition.x, 200.0f);
    EXPECT_EQ(other->Rect().anchoredPosition.x, 50.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(SceneTest, RealtimeTweensAndDelayedCallsRunAtTimeScaleZero) {
    auto* n = Root().AddChild<Node>();
    eng::Time::SetTimeScale(0.0f);
    bool called = false, gameCalled = false;
    Tween::Scale(n, 0.0f, 0.2f).Realtime();
    Tween::Move(n, {50, 0}, 0.2f);  // game time: frozen
    Tween::DelayedCall(n, 0.3f, [&] { called = true; }).Realtime();
    Tween::DelayedCall(n, 0.3f, [&] { gameCalled = true; });
    // These 0.3 s pass in real time only: enough for both realtime tweens, while game time does
    // not advance.
    Ticks(3);
    EXPECT_EQ(n->Rect().localScale, (Vec2{0, 0}));
    EXPECT_EQ(n->Rect().anchoredPosition, (Vec2{0, 0}));
    EXPECT_TRUE(called);
    EXPECT_FALSE(gameCalled);
}

TEST_F(SceneTest, ShakesWanderWithinStrengthAndEndOnTheStart) {
    auto* n = Root().AddChild<Node>();
    n->Rect().anchoredPosition = {10, 20};
    n->Rect().localScale = {1, 1};
    n->Rect().rotation = 5.0f;
    Tween::ShakePosition(n, 0.5f, 30.0f, 10, 90.0f);
    Tween::ShakeScale(n, 0.5f, 0.2f, 5);
    Tween::ShakeRotation(n, 0.5f, 15.0f, 8);
    // One frame may happen to lie close to the start, so the offset is judged over all four.
    bool moved = false;
    // Stops at 0.4 s of the 0.5 s, so each sample is taken while the shakes still run.
    for (int i = 0; i < 4; ++i) {
        eng::World::Tick(0.1f);
        const Vec2 off = n->Rect().anchoredPosition - Vec2{10, 20};
        moved = moved || off.Length() > 1.0f;
        // The strength bounds each axis by itself, so the length of the offset may be larger than
        // 30.
        EXPECT_LE(std::fabs(off.x), 30.0f + 1e-3f);
        EXPECT_LE(std::fabs(off.y), 30.0f + 1e-3f);
        EXPECT_LE(std::fabs(n->Rect().localScale.x - 1.0f), 0.2f + 1e-4f);
        EXPECT_LE(std::fabs(n->Rect().rotation - 5.0f), 15.0f + 1e-3f);
    }
    EXPECT_TRUE(moved);
    Ticks(2);
    EXPECT_EQ(n->Rect().anchoredPosition, (Vec2{10, 20}));
    EXPECT_EQ(n->Rect().localScale, (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(n->Rect().rotation, 5.0f);
}

TEST_F(SceneTest, TweensDieWithTheirNodeAndCallbacksMayTouchTheTree) {
    auto* parent = Root().AddChild<Node>();
    auto* child = parent->AddChild<Node>();
    int done = 0;
    auto t = Tween::Move(child, {100, 0}, 1.0f).OnComplete([&] { ++done; });
    parent->Destroy();
    // Destroying the parent ends the child's tween at once, before another frame runs.
    EXPECT_FALSE(t.IsActive());
    Ticks(20);
    EXPECT_EQ(done, 0);

    // A completion that destroys its node and starts another tween in the same frame.
    auto* n = Root().AddChild<Node>("Popup");
    Node* other = Root().AddChild<Node>();
    Tween::Scale(n, 0.0f, 0.2f).OnComplete([&] {
        n->Destroy();
        Tween::Fade(other, 0.0f, 0.1f);
        Tween::Fade(n, 0.5f, 0.1f);  // on a destroyed node: refused
    });
    // The scale completes on the second tick and its callback starts the fade, which takes its
    // first and only step on the third.
    Ticks(3);
    EXPECT_EQ(Root().FindChild("Popup"), nullptr);
    EXPECT_EQ(Tween::CountOf(other), 0);
    EXPECT_FLOAT_EQ(other->Opacity(), 0.0f);
}

TEST_F(SceneTest, AnimatorPlaysNamedClipsAndRestartsOnANewTrigger) {
    auto* target = Root().AddChild<Node>();
    auto* anim = target->AddChild<eng::Animator>();
    // A clip is a function that makes new tweens at each trigger. The delay chains the two: the
    // second begins when the first is done, and so from 1.2.
    anim->AddClip("Hit", [](Node& t) {
        return std::vector<Tween>{Tween::Scale(&t, 1.2f, 0.1f).Ease(Ease::Linear),
                                  Tween::Scale(&t, 1.0f, 0.1f).Ease(Ease::Linear).Delay(0.1f)};
    });
    anim->AddClip("Close", [](Node& t) { return std::vector<Tween>{Tween::Fade(&t, 0.0f, 0.5f)}; });
    eng::LogCapture log;
    EXPECT_FALSE(anim->SetTrigger("Nope"));
    EXPECT_TRUE(log.Contains("Nope", eng::LogLevel::Warning));

    ASSERT_TRUE(anim->SetTrigger("Hit"));
    Ticks(1);
    EXPECT_NEAR(target->Rect().localScale.x, 1.2f, 1e-4f);
    Ticks(2);
    EXPECT_NEAR(target->Rect().localScale.x, 1.0f, 1e-4f);
    EXPECT_FALSE(anim->IsPlaying());

    anim->SetTrigger("Close");
    Ticks(2);
    anim->SetTrigger("Hit");  // stops Close where it is
    const float opacity = target->Opacity();
    // One second is well over the 0.3 s that Close had left, so a fade still running would show.
    Ticks(10);
    EXPECT_FLOAT_EQ(target->Opacity(), opacity);
    // The name stays after the clip has finished playing.
    EXPECT_EQ(anim->CurrentTrigger(), "Hit");
}

}  // namespace
