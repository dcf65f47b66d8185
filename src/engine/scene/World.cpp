#include "engine/scene/World.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"

namespace eng {

namespace {
// The frame's list of nodes, kept while the tree holds the same nodes in the same order
// (most frames add, move and free nothing).
std::vector<Node*> g_snapshot;
uint64_t g_snapshotVersion = 0;
std::vector<Node*> g_walk;

// A frame's deferred destroys may cascade (an OnDestroy destroying more); past this many the
// rest waits for the next frame instead of hanging this one.
constexpr int kMaxDestroysPerFrame = 100000;
}  // namespace

void World::Collect(Node& root, std::vector<Node*>& out) {
    g_walk.clear();
    g_walk.push_back(&root);
    while (!g_walk.empty()) {
        Node* n = g_walk.back();
        g_walk.pop_back();
        // The walk skips destroyed subtrees, so a node's own flag tells.
        if (n->destroyRequested_) continue;
        out.push_back(n);
        const auto& kids = n->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) g_walk.push_back(it->get());
    }
}

bool World::InTick() { return Time::InFrame(); }

void World::RunDeferredDestroys() {
    std::vector<Node*>& pending = Node::PendingDestroys();
    int processed = 0;
    while (!pending.empty()) {
        if (++processed > kMaxDestroysPerFrame) {
            Log::Error("Too many nodes destroyed in one frame; the rest goes next frame");
            return;
        }
        Node* node = pending.front();
        pending.erase(pending.begin());
        node->pendingInWorld_ = false;
        // A node under another destroyed node goes with that one.
        bool underDestroyed = false;
        for (Node* p = node->Parent(); p; p = p->Parent()) {
            if (p->destroyRequested_) { underDestroyed = true; break; }
        }
        if (underDestroyed) continue;
        node->RunOnDestroyTree();
        node->ReleaseRoutinesTree();
        std::unique_ptr<Node> owned = node->DetachFromParent();
        owned.reset();
    }
}

void World::Tick(float realDeltaSeconds) {
    if (InTick()) {
        Log::Error("World::Tick was called from inside a frame; ignored");
        return;
    }
    Time::BeginFrame(realDeltaSeconds);
    const float gameDelta = Time::DeltaTime();
    const float realDelta = Time::UnscaledDeltaTime();
    const int64_t frame = Time::FrameCount();

    MainThread::Pump();

    SceneManager& scenes = SceneManager::Instance();
    if (g_snapshotVersion != Node::StructureVersion()) {
        g_snapshot.clear();
        Collect(scenes.Root(), g_snapshot);
        Collect(scenes.PersistentRoot(), g_snapshot);
        g_snapshotVersion = Node::StructureVersion();
    }
    // Pointers stay valid for the whole frame: nodes are only freed in the destroy phase.
    std::vector<Node*> nodes;
    nodes.swap(g_snapshot);

    for (Node* n : nodes) {
        if (!n->started_ && !n->IsDestroyed() && n->IsActiveInHierarchy()) n->RunStart();
    }
    for (Node* n : nodes) {
        if (n->started_ && !n->updateIsEmpty_ && !n->IsDestroyed() && n->IsActiveInHierarchy()) n->RunUpdate(gameDelta);
    }
    for (Node* n : nodes) {
        if (!n->routines_.empty() && !n->IsDestroyed()) n->StepRoutines(gameDelta, realDelta, frame);
    }
    nodes.swap(g_snapshot);

    TweenManager::Advance(gameDelta, realDelta);
    RunDeferredDestroys();
    scenes.ProcessPendingLoad();

    Time::EndFrame();
}

int World::Advance(float seconds, float step) {
    if (!(step > 0.0f)) step = 1.0f / 60.0f;
    int ticks = 0;
    double left = seconds;
    while (left > 1e-7) {
        const float dt = static_cast<float>(std::min<double>(step, left));
        Tick(dt);
        left -= dt;
        ++ticks;
    }
    return ticks;
}

void World::Reset() {
    if (InTick()) {
        Log::Error("World::Reset was called from inside a frame; ignored");
        return;
    }
    TweenManager::KillAll();
    SceneManager::Instance().Reset();
    RunDeferredDestroys();
    Node::PendingDestroys().clear();
    Time::Reset();
}

}  // namespace eng
