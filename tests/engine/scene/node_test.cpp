/*
 * Builds small trees under the scene's root, drives them with fixed ticks and compares the outcome
 * with exact expectations. Lifecycle cases read the journal that Recorder nodes share, so the
 * order of its entries is what they check: Awake as a node joins a parent, then within a tick the
 * Starts, the Updates and finally the freeing of destroyed nodes. Layout cases need no tick,
 * because canvas geometry is asked for right after the rectangles are set. Colour parsing runs
 * without the scene fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SceneFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/SingletonSlot.h"

using eng::Node;
using eng::Vec2;

namespace {

using Journal = std::vector<std::string>;

// Awake runs inside AddChild, so its entry is there before any tick. The first tick then yields
// both Start and Update, and the second only Update.
TEST_F(SceneTest, LifecycleRunsAwakeAtOnceStartBeforeFirstUpdateAndUpdateEveryFrame) {
    Journal& j = journal;
    auto* a = Root().AddChild<Recorder>("A", &j);
    EXPECT_EQ(j, (Journal{"A.Awake"}));
    EXPECT_FALSE(a->IsStarted());
    Ticks(2);
    EXPECT_EQ(j, (Journal{"A.Awake", "A.Start", "A.Update", "A.Update"}));
}

TEST_F(SceneTest, DestroyIsDeferredToEndOfFrameAndRunsOnDestroyChildrenFirst) {
    Journal& j = journal;
    auto* parent = Root().AddChild<Recorder>("P", &j);
    parent->AddChild<Recorder>("C1", &j)->AddChild<Recorder>("G", &j);
    parent->AddChild<Recorder>("C2", &j);
    Ticks(1);
    j.clear();

    // Destroyed by a sibling's Update: still in the tree during the frame, but not updated.
    struct Killer : Node {
        Node* victim = nullptr;
        bool sawVictimInTree = false;
        void Update(float) override {
            // The victim is cleared after one kill, so later frames neither destroy it again nor
            // touch a freed node.
            if (!victim) return;
            victim->Destroy();
            // The lookup runs after Destroy in the same Update, which shows that marking a node
            // does not detach it from its parent's children.
            sawVictimInTree = Parent()->FindChild("P") != nullptr;
            victim = nullptr;
        }
    };
    auto* killer = Root().AddChild<Killer>();
    // P was added first and would otherwise update before the killer, leaving a P.Update in the
    // journal.
    killer->SetAsFirstSibling();
    killer->victim = parent;
    Ticks(1);  // killer starts and updates before P in child order
    EXPECT_TRUE(killer->sawVictimInTree);
    // Children go before their parent at each level: G before C1, both C1 and C2 before P. P's
    // missing Update shows that the mark already counts within the frame that set it.
    EXPECT_EQ(j, (Journal{"G.OnDestroy", "C1.OnDestroy", "C2.OnDestroy", "P.OnDestroy"}));
    EXPECT_EQ(Root().FindChild("P"), nullptr);
}

TEST_F(SceneTest, DestroyedAndInactiveNodesAreSkipped) {
    Journal& j = journal;
    auto* a = Root().AddChild<Recorder>("A", &j);
    auto* b = Root().AddChild<Recorder>("B", &j);
    auto* c = b->AddChild<Recorder>("C", &j);
    Ticks(1);
    b->SetActive(false);
    EXPECT_FALSE(c->IsActiveInHierarchy());
    a->Destroy();
    EXPECT_TRUE(a->IsDestroyed());
    // The tick above gave each node one update; comparing with these baselines shows that C stands
    // still through its parent's switch alone, its own having never been touched.
    const int bUpdates = b->updates, cUpdates = c->updates;
    Ticks(2);
    EXPECT_EQ(b->updates, bUpdates);
    EXPECT_EQ(c->updates, cUpdates);
    b->SetActive(true);
    Ticks(1);
    // Exactly one more: the frames spent inactive are not made up for.
    EXPECT_EQ(c->updates, cUpdates + 1);
}

TEST_F(SceneTest, InactiveNodeStartsOnlyOnceActivated) {
    Journal& j = journal;
    auto* a = Root().AddChild<Recorder>("A", &j);
    // Switching off comes after AddChild has already run Awake, so only Start and Update are held
    // back.
    a->SetActive(false);
    Ticks(2);
    EXPECT_FALSE(a->IsStarted());
    a->SetActive(true);
    Ticks(1);
    EXPECT_EQ(j, (Journal{"A.Awake", "A.Start", "A.Update"}));
}

// Spawns a child and destroys a sibling from inside Update: the frame must not see the child
// yet, and must survive the structural change.
TEST_F(SceneTest, AddingAndDestroyingDuringUpdateIsSafe) {
    Journal& j = journal;
    struct Spawner : Node {
        Journal* j = nullptr;
        Node* victim = nullptr;
        void Update(float) override {
            // Appends to the child list that the running frame is working through. The limit of 30
            // keeps the tree small if more ticks are added; the two ticks here spawn two children.
            if (Parent()->ChildCount() < 30) Parent()->AddChild<Recorder>("Spawned", j);
            if (victim) {
                victim->Destroy();
                victim = nullptr;
            }
        }
    };
    auto* s = Root().AddChild<Spawner>();
    s->j = &j;
    s->victim = Root().AddChild<Recorder>("Victim", &j);
    // The spawner precedes the victim, so the victim is marked before its turn. Its Start is still
    // expected because a frame's Starts all come before its Updates.
    Ticks(1);
    // The first spawned child was created during the frame: awake, not started, not updated.
    EXPECT_EQ(j, (Journal{"Victim.Awake", "Victim.Start", "Spawned.Awake", "Victim.OnDestroy"}));
    // This frame starts and updates the first spawn and creates a second one of the same name,
    // which has to wait in turn. A count of 2 would mean that the new node updated too early.
    Ticks(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Spawned.Update"), 1);  // only the first spawn
}

// A subtree built away from the scene (a dialog's factory) wakes as it is built: each child
// when it is added, the subtree's root when it is adopted. Nothing wakes twice, whether
// adopted, moved, or given children from inside its own Awake.
TEST_F(SceneTest, EveryNodeWakesOnceAsItJoinsAParentEvenAwayFromTheScene) {
    Journal& j = journal;
    struct Builder : Recorder {
        using Recorder::Recorder;
        void Awake() override {
            // The base call comes first so that Builder.Awake is written before the child added
            // below writes Made.Awake.
            Recorder::Awake();
            AddChild<Recorder>("Made", journal_);
        }
        // Recorder's pointer of the same name is private, so this class needs its own to hand to
        // the child. It must be set before adoption, since Awake uses it then.
        Journal* journal_ = nullptr;
    };
    auto root = std::make_unique<Recorder>("Root", &j);
    auto* mid = root->AddChild<Recorder>("Mid", &j);
    mid->AddChild<Recorder>("Leaf", &j);
    // The subtree's top node has no parent yet and is therefore still missing here, although both
    // of its descendants have woken.
    EXPECT_EQ(j, (Journal{"Mid.Awake", "Leaf.Awake"}));

    Node* adopted = Root().AddChild(std::unique_ptr<Node>(std::move(root)));
    auto owned = std::make_unique<Builder>("Builder", &j);
    owned->journal_ = &j;
    Builder* builder = owned.get();
    adopted->AddChild(std::unique_ptr<Node>(std::move(owned)));
    // Moves a node that is already awake; a second Mid.Awake or Leaf.Awake in the final list would
    // show that a move woke it again.
    ASSERT_TRUE(mid->SetParent(&Root()));
    Ticks(1);
    // The tick also wrote Start and Update entries; only the wakes matter for this comparison.
    j.erase(std::remove_if(j.begin(), j.end(), [](const std::string& e) { return !e.ends_with(".Awake"); }), j.end());
    EXPECT_EQ(j, (Journal{"Mid.Awake", "Leaf.Awake", "Root.Awake", "Builder.Awake", "Made.Awake"}));
    EXPECT_TRUE(builder->FindChild("Made")->IsAwake());
}

TEST_F(SceneTest, FindSearchesDescendantsDepthFirst) {
    auto* a = Root().AddChild<Node>("A");
    auto* deep = a->AddChild<Node>("X")->AddChild<Node>("Target");
    auto* later = Root().AddChild<Node>("Target");
    // The match two levels below A wins over the root's direct child because A's whole subtree is
    // searched before the next sibling. FindChild looks at direct children only and so gives the
    // other one.
    EXPECT_EQ(Root().Find("Target"), deep);
    EXPECT_EQ(Root().FindChild("Target"), later);
    EXPECT_EQ(Root().FindAll("Target"), (std::vector<Node*>{deep, later}));
    EXPECT_EQ(Root().Find("Missing"), nullptr);
}

TEST_F(SceneTest, SetParentMovesAndRefusesCycles) {
    eng::LogCapture log;
    auto* a = Root().AddChild<Node>("A");
    auto* b = a->AddChild<Node>("B");
    auto* c = Root().AddChild<Node>("C");
    EXPECT_TRUE(b->SetParent(c));
    EXPECT_EQ(b->Parent(), c);
    EXPECT_EQ(a->ChildCount(), 0u);
    // B is under C by now, so this move would close a loop. It must return false, leave C where it
    // was and log an error.
    EXPECT_FALSE(c->SetParent(b));
    EXPECT_EQ(c->Parent(), &Root());
    EXPECT_TRUE(log.Contains("cannot move", eng::LogLevel::Error));
}

TEST_F(SceneTest, OpacityMultipliesDownTheTree) {
    auto* a = Root().AddChild<Node>();
    auto* b = a->AddChild<Node>();
    a->SetOpacity(0.5f);
    b->SetOpacity(0.5f);
    // 0.5 of the node itself times 0.5 of its parent gives 0.25.
    EXPECT_FLOAT_EQ(b->WorldOpacity(), 0.25f);
}

// ---------------------------------------------------------------- layout

struct LayoutCase {
    const char* what;
    eng::RectTransform rect;
    eng::Rect expected;
};

// Parent: a 400 x 200 box with its top-left corner at (100, 300) of the canvas.
TEST_F(SceneTest, CanvasRectFollowsAnchorsPivotAndSize) {
    // With both anchors and the pivot at the top-left corner, anchoredPosition is simply the box's
    // canvas corner, which gives the cases below round numbers.
    auto* parent = Root().AddChild<Node>("Parent");
    parent->Rect().anchorMin = parent->Rect().anchorMax = {0, 0};
    parent->Rect().pivot = {0, 0};
    parent->Rect().anchoredPosition = {100, 300};
    parent->Rect().sizeDelta = {400, 200};
    ASSERT_EQ(parent->CanvasRect(), (eng::Rect{100, 300, 400, 200}));

    auto make = [](Vec2 amin, Vec2 amax, Vec2 pivot, Vec2 pos, Vec2 size) {
        eng::RectTransform r;
        r.anchorMin = amin;
        r.anchorMax = amax;
        r.pivot = pivot;
        r.anchoredPosition = pos;
        r.sizeDelta = size;
        return r;
    };
    // The parent spans x 100 to 500 and y 300 to 500. Stretched anchors add sizeDelta to the
    // anchored span: 400 - 20 = 380 wide and 200 - 40 = 160 high, centred on (300, 400), so the
    // corner is (110, 320). In the last case the bottom edge sits at 500 - 10 = 490, and a height
    // of 30 puts the top at 460.
    const LayoutCase cases[] = {
        {"centred point anchor", make({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}), {250, 375, 100, 50}},
        {"top-left, offset down-right", make({0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}), {110, 320, 30, 40}},
        {"bottom-right pivot", make({1, 1}, {1, 1}, {1, 1}, {0, 0}, {30, 40}), {470, 460, 30, 40}},
        {"stretched with margins", make({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}), {110, 320, 380, 160}},
        {"stretched horizontally", make({0, 1}, {1, 1}, {.5f, 1}, {0, -10}, {0, 30}), {100, 460, 400, 30}},
    };
    for (const auto& c : cases) {
        auto* child = parent->AddChild<Node>(c.what);
        child->Rect() = c.rect;
        EXPECT_EQ(child->CanvasRect(), c.expected) << c.what;
    }
}

TEST_F(SceneTest, ScaleAndRotationApplyAboutThePivotAndToChildren) {
    auto* box = Root().AddChild<Node>();
    box->Rect().anchoredPosition = {0, 0};  // centred on the canvas (540, 960)
    box->Rect().sizeDelta = {200, 100};
    box->Rect().localScale = {2, 2};
    // Scaling about the centred pivot doubles 200 x 100 to 400 x 200, so the corner is (540 - 200,
    // 960 - 100).
    EXPECT_EQ(box->CanvasRect(), (eng::Rect{340, 860, 400, 200}));

    auto* child = box->AddChild<Node>();
    child->Rect().anchoredPosition = {50, 0};
    child->Rect().sizeDelta = {10, 10};
    EXPECT_EQ(child->CanvasCenter(), (Vec2{640, 960}));  // offset doubled by the parent

    box->Rect().localScale = {1, 1};
    box->Rect().rotation = 90.0f;  // clockwise on screen: +x goes to +y (down)
    // With the scale back at 1, the child's offset (50, 0) turns into (0, 50), hence y = 960 + 50.
    const Vec2 c = child->CanvasCenter();
    EXPECT_NEAR(c.x, 540.0f, 1e-3f);
    EXPECT_NEAR(c.y, 1010.0f, 1e-3f);
    // For a turned box this is the upright rectangle around it, so a quarter turn swaps width and
    // height.
    const eng::Rect r = box->CanvasRect();
    EXPECT_NEAR(r.width, 100.0f, 1e-3f);
    EXPECT_NEAR(r.height, 200.0f, 1e-3f);
    // The turned box reaches 100 down from the centre but only 50 sideways: 90 below is inside, 90
    // to the right is outside.
    EXPECT_TRUE(box->ContainsCanvasPoint({540, 1050}));
    EXPECT_FALSE(box->ContainsCanvasPoint({630, 960}));  // inside the unrotated box only

    const Vec2 local = child->CanvasToLocal(child->CanvasCenter());
    EXPECT_NEAR(local.x, 0.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);

    // A zero scale has no inverse to map the point back with, so even the box's own centre must
    // count as outside.
    box->Rect().localScale = {0, 0};
    EXPECT_FALSE(box->ContainsCanvasPoint({540, 960}));
}

TEST_F(SceneTest, AnchoredPositionForPlacesThePivotOnACanvasPoint) {
    auto* parent = Root().AddChild<Node>();
    parent->Rect().anchoredPosition = {-100, 200};
    parent->Rect().localScale = {0.5f, 0.5f};
    parent->Rect().rotation = 30.0f;
    auto* n = parent->AddChild<Node>();
    n->Rect().anchorMin = {0, 0};
    n->Rect().anchorMax = {1, 0};
    // The anchors are set first because the answer is relative to them. It has to undo the
    // parent's offset, half scale and 30 degree turn, which is why the check goes through
    // CanvasPivot rather than expected coordinates.
    n->Rect().anchoredPosition = n->AnchoredPositionFor({800, 300});
    EXPECT_NEAR(n->CanvasPivot().x, 800.0f, 1e-2f);
    EXPECT_NEAR(n->CanvasPivot().y, 300.0f, 1e-2f);
}

TEST(ColorTest, FromHexAcceptsSixOrEightDigitsOnly) {
    // The leading # is optional and either letter case works. Six digits give alpha 1; with eight,
    // the last pair is alpha, here 0x40 = 64.
    EXPECT_EQ(eng::Color::FromHex("#ff0080"), (eng::Color{1.0f, 0.0f, 128.0f / 255.0f, 1.0f}));
    EXPECT_EQ(eng::Color::FromHex("00FF0040"), (eng::Color{0.0f, 1.0f, 0.0f, 64.0f / 255.0f}));
    // Covers wrong lengths on both sides of 6 and 8, and a right length with characters that are
    // not hex digits.
    for (const char* bad : {"", "#", "#fff", "#12345", "#1234567", "#gg0000", "#ff00001234"}) {
        EXPECT_FALSE(eng::Color::TryFromHex(bad).has_value()) << bad;
    }
    EXPECT_EQ(eng::Color::FromHex("oops", eng::Color::Red()), eng::Color::Red());
}

// ---------------------------------------------------------------- singleton slot

class Service : public Node {
public:
    static Service* Instance() { return eng::SingletonSlot<Service>::Get(); }
    // Passing itself lets the slot compare, so an older instance that dies late leaves a newer one
    // in place.
    ~Service() override { eng::SingletonSlot<Service>::Clear(this); }

protected:
    // Runs inside AddChild, so Instance() answers as soon as the node has been added.
    void Awake() override { eng::SingletonSlot<Service>::Set(this); }
};

TEST_F(SceneTest, SingletonSlotKeepsTheNewestAndClearsOnlyItsOwn) {
    auto* first = Root().AddChild<Service>();
    EXPECT_EQ(Service::Instance(), first);
    auto* second = Root().AddChild<Service>();
    EXPECT_EQ(Service::Instance(), second);
    first->Destroy();
    Ticks(1);
    EXPECT_EQ(Service::Instance(), second);  // the old one must not clear the newer
    second->Destroy();
    Ticks(1);
    EXPECT_EQ(Service::Instance(), nullptr);

    {
        int value = 0;
        // The claim holds the slot for its scope only; the slot is empty again after the closing
        // brace. Each type has its own slot, so this does not touch Service's.
        eng::SingletonSlot<int>::Claim claim(&value);
        EXPECT_EQ(eng::SingletonSlot<int>::Get(), &value);
    }
    EXPECT_EQ(eng::SingletonSlot<int>::Get(), nullptr);
}

}  // namespace

namespace {

// Destroy requests that overlap (a child and then its parent) or cascade (an OnDestroy
// destroying another node) must each run OnDestroy once and free everything in that frame.
TEST_F(SceneTest, OverlappingAndCascadingDestroysRunOnceAndFreeInTheSameFrame) {
    Journal& j = journal;
    struct Chain : Recorder {
        using Recorder::Recorder;
        Node* next = nullptr;
        // Asks for another destruction while the frame is already freeing nodes, so that pass must
        // also pick up requests made during it.
        void OnDestroy() override {
            Recorder::OnDestroy();
            if (next) next->Destroy();
        }
    };
    auto* parent = Root().AddChild<Recorder>("P", &j);
    auto* child = parent->AddChild<Recorder>("C", &j);
    auto* first = Root().AddChild<Chain>("First", &j);
    first->next = Root().AddChild<Recorder>("Second", &j);
    Ticks(1);
    j.clear();
    child->Destroy();
    parent->Destroy();
    child->Destroy();  // twice: ignored
    first->Destroy();
    Ticks(1);
    // Second is only destroyed at the end of the frame, so it still had its Update.
    EXPECT_EQ(j, (Journal{"Second.Update", "C.OnDestroy", "P.OnDestroy", "First.OnDestroy", "Second.OnDestroy"}));
    EXPECT_EQ(Root().ChildCount(), 0u);
}

TEST_F(SceneTest, TimeClampsBadAndLongFramesAndAdvanceStepsThroughLongSpans) {
    struct Case {
        float dt;
        float expected;
    };
    // Frame times are held between 0 and a third of a second: negative and NaN input become 0, and
    // 5 seconds is cut to 1/3.
    const Case cases[] = {{0.016f, 0.016f}, {5.0f, 1.0f / 3.0f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}};
    for (const auto& c : cases) {
        eng::World::Tick(c.dt);
        EXPECT_FLOAT_EQ(eng::Time::UnscaledDeltaTime(), c.expected) << c.dt;
    }
    // Clears the frames counted by the loop above; otherwise the count of 4 below would not hold.
    eng::World::Reset();
    eng::Time::SetTimeScale(2.0f);
    // One second in steps of 0.25 makes 4 frames, each under the frame limit, so nothing is cut
    // off. Real time reaches 1 and game time, at double scale, 2.
    EXPECT_EQ(eng::World::Advance(1.0f, 0.25f), 4);
    EXPECT_NEAR(eng::Time::RealTime(), 1.0, 1e-6);
    EXPECT_NEAR(eng::Time::GameTime(), 2.0, 1e-6);
    EXPECT_EQ(eng::Time::FrameCount(), 4);
}

}  // namespace
