/*
 * Starts coroutines on nodes, ticks the world in steps of 0.1 s and checks when they resume and
 * when their frames are freed. StartRoutine runs a body at once up to its first wait; after that
 * each tick resumes those whose wait is over. Bodies report through pointers to the test's locals,
 * and Guard counts living coroutine frames, so stopping and destroying can be checked for released
 * resources as well as for silence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Routine.h"

using eng::Node;
using eng::Routine;

namespace {

Routine Waiter(std::vector<double>* marks, bool realtime, float seconds, int times) {
    for (int i = 0; i < times; ++i) {
        if (realtime) co_await eng::WaitRealtime(seconds);
        else co_await eng::Wait(seconds);
        // Marks real time for both kinds of wait, so that game waits can be compared on the same
        // clock: one game second at half speed is marked at 2.0.
        marks->push_back(eng::Time::RealTime());
    }
}

TEST_F(SceneTest, GameWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    auto* n = Root().AddChild<Node>();
    std::vector<double> game, real;
    eng::Time::SetTimeScale(0.5f);
    n->StartRoutine("game", Waiter(&game, false, 1.0f, 1));
    n->StartRoutine("real", Waiter(&real, true, 1.0f, 1));
    // Real time is now 0.9 s, just short of the wait, and game time is 0.45 s.
    Ticks(9);
    EXPECT_TRUE(real.empty());
    Ticks(1);  // 1 real second
    ASSERT_EQ(real.size(), 1u);
    EXPECT_NEAR(real[0], 1.0, 1e-5);
    EXPECT_TRUE(game.empty());
    Ticks(10);  // 2 real seconds = 1 game second
    ASSERT_EQ(game.size(), 1u);
    EXPECT_NEAR(game[0], 2.0, 1e-5);

    // Frozen game time stops game waits only.
    eng::Time::SetTimeScale(0.0f);
    game.clear();
    real.clear();
    n->StartRoutine("game", Waiter(&game, false, 0.5f, 1));
    n->StartRoutine("real", Waiter(&real, true, 0.5f, 1));
    // Two real seconds pass but no game time, so the half-second game wait is still pending at the
    // end.
    Ticks(20);
    EXPECT_TRUE(game.empty());
    EXPECT_EQ(real.size(), 1u);
}

TEST_F(SceneTest, RoutineRunsAtOnceToItsFirstWaitAndRepeatedWaitsDoNotDrift) {
    auto* n = Root().AddChild<Node>();
    int stage = 0;
    std::vector<double> marks;
    // State is passed as parameters, which are copied into the coroutine's frame; captures would
    // stay in the lambda object and have to outlive the routine with it.
    auto body = [](int* stage, std::vector<double>* marks) -> Routine {
        *stage = 1;
        for (int i = 0; i < 5; ++i) {
            co_await eng::Wait(1.0f);
            marks->push_back(eng::Time::GameTime());
        }
        *stage = 2;
    };
    n->StartRoutine("StartCountdown", body(&stage, &marks));
    // No tick has run yet: the first part of the body ran inside StartRoutine.
    EXPECT_EQ(stage, 1);
    Ticks(50);
    EXPECT_EQ(stage, 2);
    ASSERT_EQ(marks.size(), 5u);
    // Each mark must fall on a whole second. Being late by a single 0.1 s tick would exceed the
    // tolerance a thousandfold, so lateness must not carry over from one wait to the next.
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_NEAR(marks[i], static_cast<double>(i + 1), 1e-4) << i;
    EXPECT_FALSE(n->IsRoutineRunning("StartCountdown"));
}

TEST_F(SceneTest, NextFrameAndUntilResumeOnLaterFrames) {
    auto* n = Root().AddChild<Node>();
    bool open = false;
    std::vector<int64_t> frames;
    auto body = [](bool* open, std::vector<int64_t>* frames) -> Routine {
        co_await eng::NextFrame();
        frames->push_back(eng::Time::FrameCount());
        // The pointer is copied into the condition, so each check reads the flag's current value.
        co_await eng::Until([open] { return *open; });
        frames->push_back(eng::Time::FrameCount());
        co_await eng::Until([] { return true; });  // already true: no wait at all
        frames->push_back(eng::Time::FrameCount());
    };
    n->StartRoutine(body(&open, &frames));
    Ticks(1);
    ASSERT_EQ(frames.size(), 1u);
    // The frame counter still reads 0 while the first tick's routines run.
    EXPECT_EQ(frames[0], 0);
    Ticks(3);
    EXPECT_EQ(frames.size(), 1u);
    open = true;
    Ticks(1);
    ASSERT_EQ(frames.size(), 3u);
    // Four ticks ran before the flag was set, so the fifth sees frame 4. The last condition
    // already holds and lets the body go on without suspending, which gives the same number again.
    EXPECT_EQ(frames[1], 4);
    EXPECT_EQ(frames[2], 4);
}

TEST_F(SceneTest, StopRoutineByNameStopsAllOfThatNameOnly) {
    auto* n = Root().AddChild<Node>();
    std::vector<double> a, b;
    n->StartRoutine("Countdown", Waiter(&a, false, 0.5f, 10));
    n->StartRoutine("Countdown", Waiter(&a, false, 0.5f, 10));
    n->StartRoutine("Other", Waiter(&b, false, 0.5f, 10));
    Ticks(5);
    // One mark from each of the two routines that share the name.
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(n->StopRoutine("Countdown"), 2);
    EXPECT_FALSE(n->IsRoutineRunning("Countdown"));
    Ticks(10);
    EXPECT_EQ(a.size(), 2u);
    // Other kept its rhythm through the stop: 15 ticks are 1.5 s, or three waits of 0.5 s.
    EXPECT_EQ(b.size(), 3u);
    n->StopAllRoutines();
    Ticks(10);
    EXPECT_EQ(b.size(), 3u);
    EXPECT_EQ(n->RunningRoutineCount(), 0);

    // The slots freed above serve the next routines: nothing of the stopped ones comes along.
    auto* m = Root().AddChild<Node>();
    std::vector<double> c;
    const uint64_t id = m->StartRoutine("Fresh", Waiter(&c, false, 0.5f, 1));
    // 0 is the answer for a refused start, so a real id must differ from it.
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(m->IsRoutineRunning(id));
    EXPECT_TRUE(m->IsRoutineRunning("Fresh"));
    EXPECT_FALSE(m->IsRoutineRunning("Countdown"));
    EXPECT_FALSE(m->IsRoutineRunning("Other"));
    Ticks(5);
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(m->RunningRoutineCount(), 0);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 3u);
}

// A routine owning a resource: its frame must be freed (the resource released) when the
// routine is stopped or its node destroyed, not leaked or resumed.
struct Guard {
    // Points at the test's counter, which must outlive every routine holding a guard.
    int* alive;
    explicit Guard(int* a) : alive(a) { ++*alive; }
    ~Guard() { --*alive; }
};

Routine Holder(int* alive, int* resumed) {
    // Lives in the coroutine's frame. The loop below never ends, so the guard is released only
    // when the frame itself is destroyed.
    Guard g(alive);
    for (;;) {
        co_await eng::Wait(0.1f);
        ++*resumed;
    }
}

TEST_F(SceneTest, DestroyingTheNodeStopsAndFreesItsRoutines) {
    int alive = 0, resumed = 0;
    auto* parent = Root().AddChild<Node>();
    auto* child = parent->AddChild<Node>();
    child->StartRoutine("hold", Holder(&alive, &resumed));
    Ticks(2);
    EXPECT_EQ(alive, 1);
    const int before = resumed;
    parent->Destroy();
    // The routine sits on the child while the parent is destroyed, and it must count as stopped at
    // once, before the tick that frees the nodes.
    EXPECT_FALSE(child->IsRoutineRunning("hold"));
    Ticks(3);
    EXPECT_EQ(resumed, before);
    EXPECT_EQ(alive, 0);
    // A destroyed node takes no new routines.
    auto* other = Root().AddChild<Node>();
    other->Destroy();
    // The node still exists until the end of the frame, so it can be called, but it must answer 0
    // and leave no guard behind.
    EXPECT_EQ(other->StartRoutine(Holder(&alive, &resumed)), 0u);
    EXPECT_EQ(alive, 0);
}

TEST_F(SceneTest, RoutineMayDestroyOrStopItsOwnNode) {
    int after = 0;
    auto* n = Root().AddChild<Node>("SelfDestroying");
    auto body = [](Node* self, int* after) -> Routine {
        co_await eng::Wait(0.2f);
        self->Destroy();
        ++*after;  // runs on to the next wait
        co_await eng::NextFrame();
        ++*after;  // never reached
    };
    n->StartRoutine(body(n, &after));
    auto* m = Root().AddChild<Node>("SelfStopping");
    auto stopper = [](Node* self, int* after) -> Routine {
        // This runs during StartRoutine, before the first wait, so the routine stops itself while
        // it is still being started.
        self->StopRoutine("me");
        ++*after;
        co_await eng::NextFrame();
        ++*after;
    };
    m->StartRoutine("me", stopper(m, &after));
    Ticks(5);
    // One increment from each body: both finish the stretch they are in, and neither is resumed
    // after its wait.
    EXPECT_EQ(after, 2);
    EXPECT_EQ(Root().FindChild("SelfDestroying"), nullptr);
    EXPECT_EQ(m->RunningRoutineCount(), 0);
}

TEST_F(SceneTest, NestedRoutinesRunInOrderAndStopTogether) {
    std::vector<std::string> steps;
    int alive = 0, resumed = 0;
    auto inner = [](std::vector<std::string>* steps) -> Routine {
        steps->push_back("inner-begin");
        co_await eng::Wait(1.0f);
        steps->push_back("inner-end");
    };
    auto outer = [inner](std::vector<std::string>* steps, int* alive, int* resumed) -> Routine {
        steps->push_back("outer-begin");
        // Awaiting a routine starts it immediately, which is why inner-begin is there before any
        // tick. The outer body goes on in the same tick in which the inner one ends.
        co_await inner(steps);
        steps->push_back("outer-after");
        co_await Holder(alive, resumed);
    };
    auto* n = Root().AddChild<Node>();
    n->StartRoutine("outer", outer(&steps, &alive, &resumed));
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    Ticks(10);
    EXPECT_EQ(steps, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-after"}));
    EXPECT_EQ(alive, 1);
    n->StopRoutine("outer");
    // Checked without a tick in between: stopping frees the nested frame at once.
    EXPECT_EQ(alive, 0);  // the innermost frame went with the outer one
}

TEST_F(SceneTest, AFailingRoutineIsLoggedAndEnds) {
    eng::LogCapture log;
    bool outerResumed = false;
    auto thrower = []() -> Routine {
        co_await eng::Wait(0.1f);
        throw std::runtime_error("boom");
    };
    auto outer = [thrower](bool* resumed) -> Routine {
        // The exception from the awaited routine ends this one too, so the line after it must not
        // run. It is logged rather than thrown out of the tick.
        co_await thrower();
        *resumed = true;
    };
    auto* n = Root().AddChild<Node>();
    n->StartRoutine("outer", outer(&outerResumed));
    Ticks(3);
    EXPECT_FALSE(outerResumed);
    EXPECT_FALSE(n->IsRoutineRunning("outer"));
    EXPECT_TRUE(log.Contains("boom", eng::LogLevel::Error));
}

TEST_F(SceneTest, RoutinesKeepRunningOnInactiveNodes) {
    std::vector<double> marks;
    auto* n = Root().AddChild<Node>();
    n->SetActive(false);
    // Being inactive holds back Start and Update, but a routine is still accepted and its wait of
    // three ticks runs out as usual.
    n->StartRoutine(Waiter(&marks, false, 0.3f, 1));
    Ticks(3);
    EXPECT_EQ(marks.size(), 1u);
}

}  // namespace

namespace {

TEST_F(SceneTest, MakeRoutineKeepsACapturingLambdaAlive) {
    auto* n = Root().AddChild<Node>();
    int fired = 0;
    {
        auto counter = std::make_shared<int>(0);
        // Captures live in the lambda object, a temporary that is gone after this statement.
        // MakeRoutine keeps it for as long as the routine needs it, and with it the counter, whose
        // local pointer ends with the block.
        n->StartRoutine("Delay", eng::MakeRoutine([counter, &fired]() -> Routine {
            co_await eng::Wait(0.5f);
            *counter += 1;
            fired = *counter;
        }));
    }
    Ticks(5);
    EXPECT_EQ(fired, 1);
}

}  // namespace

namespace {

// A zero wait in a loop must yield once per frame, not spin the frame forever.
TEST_F(SceneTest, ZeroWaitYieldsOncePerFrame) {
    auto* n = Root().AddChild<Node>();
    int laps = 0;
    auto spin = [](int* laps) -> Routine {
        for (;;) {
            ++*laps;
            co_await eng::Wait(0.0f);
        }
    };
    n->StartRoutine(spin(&laps));
    Ticks(3);
    // One lap inside StartRoutine and one for each of the three ticks.
    EXPECT_EQ(laps, 4);
}

}  // namespace
