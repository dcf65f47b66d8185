#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"

TEST(Event, DispatchesInSubscriptionOrderWithArguments) {
    eng::Event<int, const std::string&> e;
    std::vector<std::string> calls;
    auto record = [&](char who, int n, const std::string& s) {
        std::string call(1, who);
        call += std::to_string(n);
        call += s;
        calls.push_back(call);
    };
    e.Subscribe([&](int n, const std::string& s) { record('a', n, s); });
    const auto b = e.Subscribe([&](int n, const std::string& s) { record('b', n, s); });
    e.Subscribe([&](int n, const std::string& s) { record('c', n, s); });
    e.Invoke(1, "x");
    e.Unsubscribe(b);
    e.Unsubscribe(b);  // twice is harmless
    e.Unsubscribe(0);
    e.Invoke(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"a1x", "b1x", "c1x", "a2y", "c2y"}));
    EXPECT_EQ(e.Count(), 2u);
    e.Clear();
    e.Invoke(3, "z");
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_EQ(e.Subscribe(nullptr), 0u);
    EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, HandlersMayChangeSubscriptionsWhileDispatching) {
    eng::Event<> e;
    std::vector<std::string> calls;
    eng::Event<>::Handle self = 0, later = 0;
    self = e.Subscribe([&] {
        calls.push_back("self");
        e.Unsubscribe(self);  // removes itself while running
    });
    e.Subscribe([&] {
        calls.push_back("remover");
        e.Unsubscribe(later);  // removes one that has not run yet
        e.Subscribe([&] { calls.push_back("added"); });
    });
    later = e.Subscribe([&] { calls.push_back("later"); });

    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"})) << "added during dispatch: not called yet";
    calls.clear();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "added"}));
}

TEST(Event, HandlerThatGrowsTheListKeepsItsOwnCapturesWhileRunning) {
    // Subscribing many handlers from inside one moves the list; the running handler and the
    // ones after it must be untouched by that.
    eng::Event<> e;
    std::vector<std::string> calls;
    const std::string tag(64, 'x');  // too big to live inside the handler object
    e.Subscribe([&, tag] {
        for (int i = 0; i < 100; ++i) e.Subscribe([&] { calls.push_back("new"); });
        calls.push_back(tag.substr(0, 3));
    });
    e.Subscribe([&] { calls.push_back("second"); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"xxx", "second"}));
    EXPECT_EQ(e.Count(), 102u);
}

TEST(Event, HandlerMayClearOrDestroyTheEvent) {
    int after = 0;
    {
        auto* e = new eng::Event<>();
        e->Subscribe([&] { delete e; });
        e->Subscribe([&] { ++after; });
        e->Invoke();
    }
    EXPECT_EQ(after, 0) << "handlers of a destroyed event are not called";

    eng::Event<> e;
    e.Subscribe([&] { e.Clear(); });
    e.Subscribe([&] { ++after; });
    e.Invoke();
    EXPECT_EQ(after, 0);
}

TEST(Event, SubscriptionUnsubscribesOnceAndSurvivesTheEvent) {
    int calls = 0;
    eng::Event<int> e;
    {
        eng::Subscription s = eng::Subscription::To(e, [&](int) { ++calls; });
        eng::Subscription moved = std::move(s);
        EXPECT_FALSE(s.Active());
        EXPECT_TRUE(moved.Active());
        e.Invoke(0);
    }
    e.Invoke(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.Count(), 0u);

    eng::Subscription outlives;
    {
        eng::Event<int> shortLived;
        outlives = eng::Subscription(shortLived, shortLived.Subscribe([&](int) { ++calls; }));
    }
    outlives.Reset();  // the event is gone: nothing to do, nothing to crash

    // A copy of an event holds none of the original's handlers.
    eng::Event<int> original;
    original.Subscribe([&](int) { ++calls; });
    eng::Event<int> copy = original;
    copy.Invoke(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(original.Count(), 1u);
}

// Removals during a dispatch take effect at once for Count and for nested dispatches, and
// the list is whole again afterwards; a Subscription may be the one removing.
TEST(Event, RemovalsDuringADispatchShowAtOnceAndInNestedDispatches) {
    eng::Event<int> e;
    std::vector<std::string> calls;
    eng::Subscription owned;
    eng::Event<int>::Handle first = 0;
    first = e.Subscribe([&](int depth) {
        calls.push_back("first" + std::to_string(depth));
        if (depth > 0) return;
        e.Unsubscribe(first);
        owned.Reset();
        EXPECT_EQ(e.Count(), 1u);
        e.Invoke(1);  // nested: only the survivor runs
    });
    owned = eng::Subscription::To(e, [&](int depth) { calls.push_back("owned" + std::to_string(depth)); });
    e.Subscribe([&](int depth) { calls.push_back("last" + std::to_string(depth)); });

    e.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"first0", "last1", "last0"}));
    EXPECT_EQ(e.Count(), 1u);

    // Cleared mid-dispatch and refilled: the new handler waits for the next dispatch.
    calls.clear();
    e.Clear();
    e.Subscribe([&](int) {
        calls.push_back("clearer");
        e.Clear();
        e.Subscribe([&](int) { calls.push_back("refill"); });
    });
    e.Subscribe([&](int) { calls.push_back("cleared"); });
    e.Invoke(0);
    EXPECT_EQ(e.Count(), 1u);
    e.Invoke(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"clearer", "refill"}));
}

// Every call runs on a fresh copy of the handler: a mutable lambda's captures start over.
// Seeded replays (the manual clock's step) were recorded that way.
TEST(Event, MutableHandlerCapturesStartOverAtEveryCall) {
    eng::Event<> e;
    std::vector<int> seen;
    e.Subscribe([&seen, n = 0]() mutable { seen.push_back(++n); });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}
