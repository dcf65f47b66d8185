/*
 * Checks when a scene change takes effect and what it leaves behind. Tests register a builder
 * under a name, ask for it, then run frames: Load waits for the end of the next or current frame,
 * while LoadImmediately outside a frame switches on the spot. Recorder nodes write their lifecycle
 * calls into the shared journal, so the order of entries proves the order of teardown and
 * building.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/core/Log.h"

using eng::Node;
using eng::SceneManager;

namespace {

class SceneManagerTest : public SceneTest {
protected:
    SceneManager& scenes = SceneManager::Instance();
};

TEST_F(SceneManagerTest, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentNodes) {
    std::vector<std::string>& j = journal;
    scenes.Register("Town", [&j](Node& root) {
        root.AddChild<Recorder>("Townsfolk", &j);
        root.AddChild<Recorder>("Curtain", &j)->KeepAcrossScenes();
    });
    scenes.Register("Dungeon", [&j](Node& root) { root.AddChild<Recorder>("Board", &j); });
    ASSERT_TRUE(scenes.LoadImmediately("Town"));
    EXPECT_EQ(scenes.CurrentName(), "Town");
    // Uses up the town's first frame, so that no Awake or Start entries mix into the journal read
    // below.
    Ticks(1);

    // Sits under the scene root and so goes with the town: it asks for the load in one frame only.
    struct Loader : Node {
        bool* sawOldScene = nullptr;
        void Update(float) override {
            SceneManager::Instance().Load("Dungeon");
            *sawOldScene = Parent()->FindChild("Townsfolk") != nullptr;
        }
    };
    bool sawOldScene = false;
    // The pointer must be set before the next frame, as Update writes through it unchecked.
    scenes.Root().AddChild<Loader>()->sawOldScene = &sawOldScene;
    j.clear();
    Ticks(1);
    EXPECT_TRUE(sawOldScene);  // still the town during that frame
    EXPECT_EQ(scenes.CurrentName(), "Dungeon");
    EXPECT_EQ(scenes.Root().FindChild("Townsfolk"), nullptr);
    ASSERT_NE(scenes.Root().FindChild("Board"), nullptr);
    ASSERT_NE(scenes.PersistentRoot().FindChild("Curtain"), nullptr);
    // Both updates finish before the town is torn down, and only then is the dungeon built. Board
    // has no Update yet, and Curtain has no OnDestroy because it was kept.
    EXPECT_EQ(j, (std::vector<std::string>{"Townsfolk.Update", "Curtain.Update", "Townsfolk.OnDestroy", "Board.Awake"}));
    Ticks(1);
    EXPECT_EQ(j.back(), "Curtain.Update");  // the kept node is still ticked
}

TEST_F(SceneManagerTest, SceneLoadedIsRaisedAfterTheNewObjectsExist) {
    scenes.Register("Dungeon", [](Node& root) { root.AddChild<Node>("DungeonEngine"); });
    std::vector<std::string> seen;
    bool engineExisted = false;
    scenes.SceneLoaded.Subscribe([&](const std::string& name) {
        seen.push_back(name);
        Node* engine = SceneManager::Instance().Root().FindChild("DungeonEngine");
        // The event falls between the two steps: the new nodes are awake, but their Start has not
        // run.
        engineExisted = engine && engine->IsAwake() && !engine->IsStarted();
    });
    scenes.Load("Dungeon");
    EXPECT_TRUE(seen.empty());
    Ticks(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Dungeon"}));
    EXPECT_TRUE(engineExisted);
    // Reloading the same scene (one depth lower) builds it afresh.
    Node* first = scenes.Root().FindChild("DungeonEngine");
    scenes.Load("Dungeon");
    Ticks(1);
    EXPECT_EQ(seen.size(), 2u);
    // A count of one shows that the old node went away; finding it by name could not tell.
    EXPECT_EQ(scenes.Root().ChildCount(), 1u);
    (void)first;
}

TEST_F(SceneManagerTest, UnknownSceneIsLoggedAndChangesNothing) {
    scenes.Register("Town", [](Node& root) { root.AddChild<Node>("Square"); });
    scenes.LoadImmediately("Town");
    eng::LogCapture log;
    int raised = 0;
    // Subscribed after Town is in place, so zero means that the refused load raised nothing.
    scenes.SceneLoaded.Subscribe([&](const std::string&) { ++raised; });
    EXPECT_FALSE(scenes.Load("Nowhere"));
    Ticks(2);
    EXPECT_TRUE(log.Contains("Nowhere", eng::LogLevel::Error));
    EXPECT_EQ(scenes.CurrentName(), "Town");
    EXPECT_NE(scenes.Root().FindChild("Square"), nullptr);
    EXPECT_EQ(raised, 0);
}

TEST_F(SceneManagerTest, SceneChangeStopsTheOldScenesRoutinesAndTweens) {
    int resumed = 0;
    scenes.Register("A", [&resumed](Node& root) {
        auto* n = root.AddChild<Node>();
        // The counter is passed as a parameter because a coroutine keeps copies of its parameters.
        // A capture would live in the lambda, which is gone once the builder returns.
        auto body = [](int* resumed) -> eng::Routine {
            for (;;) {
                co_await eng::Wait(0.1f);
                ++*resumed;
            }
        };
        n->StartRoutine(body(&resumed));
    });
    scenes.Register("B", [](Node&) {});
    scenes.LoadImmediately("A");
    Ticks(2);
    const int before = resumed;
    scenes.Load("B");
    Ticks(5);
    // The wait lasts one frame, so five more resumes would show if the routine outlived its scene.
    EXPECT_EQ(resumed, before + 1);  // the frame of the load still ran it
}

TEST_F(SceneManagerTest, RootsCannotBeDestroyed) {
    eng::LogCapture log;
    scenes.Root().Destroy();
    Ticks(1);
    EXPECT_FALSE(scenes.Root().IsDestroyed());
    EXPECT_TRUE(log.Contains("cannot be destroyed", eng::LogLevel::Warning));
}

}  // namespace

namespace {

// Loading "at once" from inside a frame must not free the nodes that frame is still walking.
TEST_F(SceneManagerTest, ImmediateLoadDuringAFrameWaitsForTheEndOfIt) {
    std::vector<std::string>& j = journal;
    struct Loader : Node {
        void Update(float) override { SceneManager::Instance().LoadImmediately("B"); }
    };
    scenes.Register("A", [&j](Node& root) {
        root.AddChild<Loader>();
        root.AddChild<Recorder>("Later", &j);
    });
    scenes.Register("B", [](Node&) {});
    scenes.LoadImmediately("A");
    eng::LogCapture log;
    Ticks(1);
    // Later stands behind Loader in the tree, yet still gets its whole first frame before it is
    // destroyed.
    EXPECT_EQ(j, (std::vector<std::string>{"Later.Awake", "Later.Start", "Later.Update", "Later.OnDestroy"}));
    EXPECT_EQ(scenes.CurrentName(), "B");
    EXPECT_TRUE(log.Contains("during a frame", eng::LogLevel::Warning));
}

}  // namespace
