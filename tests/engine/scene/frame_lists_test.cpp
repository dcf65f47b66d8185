// The frame keeps its list of nodes, and each phase's part of it, between
// frames; these cases change the tree in every way that must reach the next
// answer or the next phase, and check the order and the frame a node acts in.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Routine.h"

namespace {

// Updates while awake and writes each call to the journal; asleep it pauses its Update.
class Sleeper : public eng::Node {
public:
    Sleeper(std::string name, std::vector<std::string>* journal) : Node(std::move(name)), journal_(journal) {}
    std::function<void()> onUpdate;
    bool wantsSleep = false;
    void WakeUp() {
        wantsSleep = false;
        SetUpdatePaused(false);
    }

protected:
    void Update(float) override {
        journal_->push_back(Name() + ".Update");
        if (onUpdate) onUpdate();
        if (wantsSleep) SetUpdatePaused(true);
    }

private:
    std::vector<std::string>* journal_;
};

// Has no Update of its own: the frame stops asking it after the first call.
class Quiet : public eng::Node {
public:
    using Node::Node;
};

eng::Routine Note(std::vector<std::string>* journal, std::string line) {
    for (;;) {
        journal->push_back(line);
        co_await eng::NextFrame();
    }
}

}  // namespace

// a -> b -> c: c's answers were cached by a first question, then the tree changes.
TEST_F(SceneTest, HierarchyAnswersFollowEveryChangeAfterTheyWereAsked) {
    struct Case {
        const char* change;
        std::function<void(eng::Node& a, eng::Node& b, eng::Node& c, eng::Node& off)> apply;
        bool active;
        bool destroyed;
    };
    const std::vector<Case> cases = {
        {"the grandparent switched off", [](auto& a, auto&, auto&, auto&) { a.SetActive(false); }, false, false},
        {"the parent switched off and on", [](auto&, auto& b, auto&, auto&) { b.SetActive(false); b.SetActive(true); }, true, false},
        {"moved under a switched-off node", [](auto&, auto&, auto& c, auto& off) { c.SetParent(&off); }, false, false},
        {"its parent moved under a switched-off node", [](auto&, auto& b, auto&, auto& off) { b.SetParent(&off); }, false, false},
        {"the grandparent destroyed", [](auto& a, auto&, auto&, auto&) { a.Destroy(); }, true, true},
        {"moved out of a destroyed parent", [](auto& a, auto& b, auto& c, auto&) { c.SetParent(&a); b.Destroy(); }, true, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.change);
        eng::World::Reset();
        eng::Node* a = Root().AddChild<eng::Node>("a");
        eng::Node* b = a->AddChild<eng::Node>("b");
        eng::Node* c = b->AddChild<eng::Node>("c");
        eng::Node* off = Root().AddChild<eng::Node>("off");
        off->SetActive(false);
        ASSERT_TRUE(c->IsActiveInHierarchy());
        ASSERT_FALSE(c->IsDestroyed());
        tc.apply(*a, *b, *c, *off);
        EXPECT_EQ(c->IsActiveInHierarchy(), tc.active);
        EXPECT_EQ(c->IsDestroyed(), tc.destroyed);
    }
}

// Between frames the tree may gain, lose and reorder nodes; the next frame sees each change.
TEST_F(SceneTest, TheNextFrameSeesNodesAddedReorderedAndFreedBetweenFrames) {
    auto* first = Root().AddChild<Recorder>("first", &journal);
    auto* second = Root().AddChild<Recorder>("second", &journal);
    Ticks(1);
    journal.clear();

    second->SetAsFirstSibling();
    Ticks(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"second.Update", "first.Update"}));

    journal.clear();
    Root().AddChild<Recorder>("third", &journal);
    first->Destroy();
    Ticks(2);
    // Every Start of a frame comes before its Updates; a destroyed node updates no more.
    EXPECT_EQ(journal, (std::vector<std::string>{"third.Awake", "third.Start", "second.Update", "third.Update",
                                                 "first.OnDestroy", "second.Update", "third.Update"}));
}

// A node without an Update of its own costs nothing after its first frame, and its
// siblings that have one are updated every frame as before.
TEST_F(SceneTest, ClassesWithoutUpdateLeaveTheOthersUpdatingInOrder) {
    Root().AddChild<Quiet>("quiet");
    auto* busy = Root().AddChild<Recorder>("busy", &journal);
    Root().AddChild<Quiet>("quiet2");
    Ticks(5);
    EXPECT_EQ(busy->updates, 5);
}

// A paused node is skipped; woken by a node updated before it, it updates in the same
// frame; woken by one after it, from the next frame on.
TEST_F(SceneTest, APausedUpdateWakesInTheFrameOrderOfTheWakingNode) {
    auto* early = Root().AddChild<Sleeper>("early", &journal);
    auto* middle = Root().AddChild<Sleeper>("middle", &journal);
    auto* late = Root().AddChild<Sleeper>("late", &journal);
    early->wantsSleep = late->wantsSleep = true;
    Ticks(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Update", "middle.Update", "late.Update", "middle.Update"}));

    journal.clear();
    middle->onUpdate = [&] {
        early->WakeUp();
        late->WakeUp();
        middle->onUpdate = nullptr;
    };
    Ticks(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"middle.Update", "late.Update", "early.Update", "middle.Update",
                                                 "late.Update"}));
}

// A node that gets its first routine, in a frame or between frames, is stepped from then
// on; one whose routines all ended and that gets a new one is stepped again.
TEST_F(SceneTest, NodesGettingTheirFirstRoutineAreSteppedFromThenOn) {
    eng::Node* starter = Root().AddChild<eng::Node>("starter");
    eng::Node* target = Root().AddChild<eng::Node>("target");
    starter->StartRoutine([](eng::Node* target, std::vector<std::string>* journal) -> eng::Routine {
        co_await eng::NextFrame();
        journal->push_back("starter");
        target->StartRoutine(Note(journal, "target"));
        co_await eng::Wait(100.0f);
    }(target, &journal));
    Ticks(2);
    // Started in the first frame (its first run at once), resumed in the next.
    EXPECT_EQ(journal, (std::vector<std::string>{"starter", "target", "target"}));

    target->StopAllRoutines();
    Ticks(1);
    journal.clear();
    target->StartRoutine([](std::vector<std::string>* journal) -> eng::Routine {
        co_await eng::Wait(0.15f);
        journal->push_back("waited");
    }(&journal));
    Ticks(1);
    EXPECT_TRUE(journal.empty());
    Ticks(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"waited"}));
}

// A node waiting under a switched-off parent starts in the first frame after it can,
// however it came to be able to: frames in which nothing could wake it skip looking.
TEST_F(SceneTest, AWaitingNodeStartsInTheFrameAfterItCan) {
    struct Case {
        const char* how;
        std::function<void(eng::Node& off, eng::Node& on, Sleeper& waker, Recorder& waiting)> wake;
    };
    const std::vector<Case> cases = {
        {"its parent switched on between frames", [](auto& off, auto&, auto&, auto&) { off.SetActive(true); }},
        {"its parent switched on by an Update",
         [](auto& off, auto&, auto& waker, auto&) { waker.onUpdate = [&off] { off.SetActive(true); }; }},
        {"moved under a node that is on", [](auto&, auto& on, auto&, auto& waiting) { waiting.SetParent(&on); }},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.how);
        eng::World::Reset();
        journal.clear();
        auto* waker = Root().AddChild<Sleeper>("waker", &journal);
        eng::Node* off = Root().AddChild<eng::Node>("off");
        eng::Node* on = Root().AddChild<eng::Node>("on");
        off->SetActive(false);
        auto* waiting = off->AddChild<Recorder>("waiting", &journal);
        Ticks(3);
        // Nodes coming and going around it change nothing for the waiting one.
        Root().AddChild<eng::Node>("passing")->Destroy();
        off->AddChild<Recorder>("sibling", &journal);
        Ticks(2);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "waiting.Start"), 0);
        tc.wake(*off, *on, *waker, *waiting);
        Ticks(1);
        waker->onUpdate = nullptr;
        Ticks(1);
        EXPECT_EQ(std::count(journal.begin(), journal.end(), "waiting.Start"), 1);
        EXPECT_GE(waiting->updates, 1);
    }
}

// Woken between frames, or given a first routine there, nodes take their places in tree
// order whatever order it happened in; a node woken and put back to sleep stays asleep, and
// one freed after waking leaves no trace. Past a few hundred wakes the frame still sees all.
TEST_F(SceneTest, NodesWokenOrGivenRoutinesBetweenFramesActInTreeOrder) {
    auto* a = Root().AddChild<Sleeper>("a", &journal);
    auto* b = Root().AddChild<Sleeper>("b", &journal);
    auto* c = Root().AddChild<Sleeper>("c", &journal);
    auto* d = Root().AddChild<Sleeper>("d", &journal);
    for (Sleeper* s : {a, b, c, d}) s->wantsSleep = true;
    Ticks(2);
    journal.clear();

    c->WakeUp();
    a->WakeUp();
    d->WakeUp();
    d->wantsSleep = true;
    Ticks(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update", "d.Update"}));

    journal.clear();
    d->WakeUp();
    b->WakeUp();
    b->Destroy();
    Ticks(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update", "d.Update"}));

    journal.clear();
    d->StartRoutine(Note(&journal, "d.routine"));
    a->StartRoutine(Note(&journal, "a.routine"));
    journal.clear();
    Ticks(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "a.routine", "d.routine"}));

    std::vector<Sleeper*> many;
    for (int i = 0; i < 300; ++i) many.push_back(Root().AddChild<Sleeper>("many", &journal));
    for (Sleeper* s : many) s->wantsSleep = true;
    Ticks(1);
    journal.clear();
    for (auto it = many.rbegin(); it != many.rend(); ++it) (*it)->WakeUp();
    Ticks(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "many.Update"), 300);
}

// Nodes under a switched-off node wait, however deep; a Start that switches the node on
// and moves a later waiting node under it lets that one start in the same frame.
TEST_F(SceneTest, AStartThatSwitchesOnAParentLetsLaterNodesUnderItStart) {
    class Opener : public eng::Node {
    public:
        Opener(eng::Node* off, eng::Node* mover) : Node("opener"), off_(off), mover_(mover) {}

    protected:
        void Start() override {
            off_->SetActive(true);
            mover_->SetParent(off_);
        }

    private:
        eng::Node* off_;
        eng::Node* mover_;
    };
    eng::Node* off = Root().AddChild<eng::Node>("off");
    off->SetActive(false);
    eng::Node* deep = off->AddChild<eng::Node>("deep")->AddChild<eng::Node>("deeper");
    auto* under = deep->AddChild<Recorder>("under", &journal);
    Ticks(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "under.Start"), 0);

    auto* later = Root().AddChild<Recorder>("later", &journal);
    later->SetActive(false);
    Ticks(1);
    later->SetActive(true);
    // The opener comes after `off` and before `later` in the tree.
    later->SetAsLastSibling();
    Root().AddChild<Opener>(off, later);
    later->SetAsLastSibling();
    journal.clear();
    Ticks(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "later.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "under.Start"), 0);  // passed before the opener ran
    Ticks(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "under.Start"), 1);
    EXPECT_TRUE(under->IsStarted());
}

// Many rounds of changes between frames, of every kind and in every corner of the tree
// (whole subtrees built aside and adopted, moves into and out of destroyed nodes, reorders
// deep down), each followed by a frame: its Updates and routine steps follow the tree in
// order every time.
TEST_F(SceneTest, AfterAnyChangesBetweenFramesTheFrameGoesInTreeOrder) {
    eng::Random rng;
    rng.Seed(99);
    std::vector<eng::Node*> live;
    int made = 0;
    auto make = [&]() -> std::unique_ptr<eng::Node> {
        auto node = std::make_unique<Recorder>("n" + std::to_string(made++), &journal);
        if (rng.Range(0, 3) == 0) node->StartRoutine(Note(&journal, node->Name() + ".step"));
        return node;
    };
    auto pick = [&]() -> eng::Node* {
        std::erase_if(live, [](eng::Node* n) { return n->IsDestroyed(); });
        return live.empty() ? &Root() : live[static_cast<size_t>(rng.Range(0, static_cast<int>(live.size()) - 1))];
    };
    auto adopt = [&](eng::Node& parent, std::unique_ptr<eng::Node> node) { parent.AddChild(std::move(node)); };
    // Every node of the tree, parents first, with and without what is destroyed.
    std::function<void(const eng::Node&, std::vector<std::string>&, std::vector<std::string>&)> order =
        [&](const eng::Node& n, std::vector<std::string>& updates, std::vector<std::string>& steps) {
            for (const auto& c : n.Children()) {
                if (c->IsDestroyed()) continue;
                updates.push_back(c->Name() + ".Update");
                live.push_back(c.get());
                if (c->RunningRoutineCount() > 0) steps.push_back(c->Name() + ".step");
                order(*c, updates, steps);
            }
        };
    for (int i = 0; i < 12; ++i) live.push_back(Root().AddChild(make()));
    Ticks(1);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int changes = rng.Range(1, 4);
        for (int c = 0; c < changes; ++c) {
            eng::Node* target = pick();
            switch (rng.Range(0, 6)) {
                case 0: adopt(*target, make()); break;
                case 1: {
                    auto aside = make();
                    for (int k = rng.Range(1, 3); k > 0; --k) aside->AddChild(make())->AddChild(make());
                    aside->Child(0)->SetAsLastSibling();
                    adopt(*target, std::move(aside));
                    break;
                }
                case 2: {
                    eng::Node* mover = pick();
                    if (mover != &Root() && mover != target && !mover->IsAncestorOf(target)) {
                        mover->SetParent(target, rng.Range(0, static_cast<int>(target->ChildCount())));
                    }
                    break;
                }
                case 3:
                    if (target != &Root()) target->SetSiblingIndex(rng.Range(0, 5));
                    break;
                case 4:
                    if (target != &Root() && rng.Range(0, 2) == 0) target->Destroy();
                    break;
                case 5:
                    // Out of a node destroyed this frame, before it is freed.
                    if (target != &Root() && target->ChildCount() > 0) {
                        eng::Node* child = target->Child(0);
                        target->Destroy();
                        child->SetParent(&Root(), 0);
                    }
                    break;
                default:
                    if (target->ChildCount() > 1) target->Child(target->ChildCount() - 1)->SetAsFirstSibling();
                    break;
            }
        }
        // The frame after the changes starts what is new; the next one shows the order alone.
        Ticks(1);
        journal.clear();
        std::vector<std::string> updates, steps;
        live.clear();
        order(Root(), updates, steps);

        Ticks(1);
        std::vector<std::string> expected = updates;
        expected.insert(expected.end(), steps.begin(), steps.end());
        ASSERT_EQ(journal, expected);
    }
}
