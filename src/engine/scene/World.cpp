#include "engine/scene/World.h"

#include <algorithm>
#include <iterator>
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
// The parts of it the first two phases look at, in the same order: the nodes not started
// yet, and the started ones whose class has something to do each frame. A node leaves them
// for good (started once, its Update found empty), so each is only filtered again after
// such a change.
std::vector<size_t> g_toStart;   // places in the frame's list
std::vector<size_t> g_toUpdate;  // places in the frame's list
std::vector<size_t> g_started;   // scratch lists of the merge
std::vector<size_t> g_merged;
bool g_toUpdateStale = true;
uint64_t g_toUpdateVersion = 0;
uint64_t g_toUpdatePauses = 0;
// The Start phase of a frame in which nothing was switched on or moved finds nothing to
// start: every node left waiting was looked at in the tree as it still is.
uint64_t g_startLookedAt = 0;
uint64_t g_cannotStartMark = 0;
// The nodes with routines, kept the same way (one that gets its first routine joins at its place).
std::vector<size_t> g_withRoutines;
bool g_withRoutinesStale = true;
uint64_t g_withRoutinesVersion = 0;
// One level of the frame's walk over the tree: the next child to visit there. The room is
// kept between frames.
struct WalkLevel {
    const std::unique_ptr<Node>* next;
    const std::unique_ptr<Node>* end;
};
std::vector<WalkLevel> g_levels;
bool g_neverDrawn = false;

// A frame's deferred destroys may cascade (an OnDestroy destroying more); past this many the
// rest waits for the next frame instead of hanging this one.
constexpr int kMaxDestroysPerFrame = 100000;
}  // namespace

void World::Collect(Node& root, std::vector<Node*>& out) {
    // The walk skips destroyed subtrees, so a node's own flag tells. It keeps one step per
    // level (the next child to visit), not every child of every level it has seen; the
    // level being walked stays in locals, the ones above it wait on the stack.
    if (root.destroyRequested_) return;
    out.push_back(&root);
    if (root.children_.empty()) return;
    std::vector<WalkLevel> levels;
    levels.swap(g_levels);
    levels.clear();
    const std::unique_ptr<Node>* next = root.children_.data();
    const std::unique_ptr<Node>* end = next + root.children_.size();
    for (;;) {
        if (next == end) {
            if (levels.empty()) break;
            next = levels.back().next;
            end = levels.back().end;
            levels.pop_back();
            continue;
        }
        Node* n = (next++)->get();
        if (n->destroyRequested_) continue;
        out.push_back(n);
        const auto& kids = n->children_;
        if (!kids.empty()) {
            levels.push_back({next, end});
            next = kids.data();
            end = next + kids.size();
        }
    }
    levels.swap(g_levels);
}

bool World::InTick() { return Time::InFrame(); }

void World::SetNeverDrawn(bool neverDrawn) { g_neverDrawn = neverDrawn; }

bool World::NeverDrawn() { return g_neverDrawn; }

void World::RunDeferredDestroys() {
    // Gone over in order, by place: an OnDestroy may queue more at the end, and a node freed
    // here leaves a hole where it was queued. The queue is emptied once at the end.
    std::vector<Node*>& pending = Node::PendingDestroys();
    size_t next = 0;
    int processed = 0;
    while (next < pending.size()) {
        Node* node = pending[next++];
        if (!node) continue;
        if (++processed > kMaxDestroysPerFrame) {
            Log::Error("Too many nodes destroyed in one frame; the rest goes next frame");
            --next;
            break;
        }
        node->pendingInWorld_ = false;
        pending[next - 1] = nullptr;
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
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(next));
    std::erase(pending, static_cast<Node*>(nullptr));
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
        // One pass files every node for the three phases; what the Start phase then starts
        // joins the Update list by a merge, not by another pass over the whole tree.
        g_toStart.clear();
        g_toUpdate.clear();
        g_withRoutines.clear();
        Node* const* list = g_snapshot.data();
        const size_t count = g_snapshot.size();
        for (size_t i = 0; i < count; ++i) {
            Node* n = list[i];
            n->framePlace_ = i;
            if (!n->started_) {
                g_toStart.push_back(i);
            } else if (!n->updateIsEmpty_ && !n->updatePaused_) {
                g_toUpdate.push_back(i);
            }
            if (!n->routines_.empty()) g_withRoutines.push_back(i);
        }
        g_toUpdateStale = false;
        g_toUpdateVersion = Node::UpdateSetVersion();
        g_toUpdatePauses = Node::UpdatePauseCount();
        g_withRoutinesStale = false;
        g_withRoutinesVersion = Node::RoutineSetVersion();
        Node::ForgetResumedNodes();
        Node::ForgetNodesGivenRoutines();
    }
    // Pointers stay valid for the whole frame: nodes are only freed in the destroy phase.
    std::vector<Node*> nodes;
    nodes.swap(g_snapshot);

    std::vector<size_t> phase;
    phase.swap(g_toStart);
    bool anyStarted = false;
    const bool startable = g_startLookedAt != Node::ActivationVersion();
    g_startLookedAt = Node::ActivationVersion();
    // The waiting nodes come in tree order, so those under a node that cannot start follow
    // it; while no Start has run since, nothing can have changed that.
    uint64_t mark = startable ? ++g_cannotStartMark : 0;
    for (size_t i = 0; startable && i < phase.size(); ++i) {
        Node* n = nodes[phase[i]];
        if (n->started_) continue;
        if (n->parent_ && n->parent_->cannotStartMark_ == mark) {
            n->cannotStartMark_ = mark;
            continue;
        }
        // A node switched off itself waits without asking its parents.
        if (n->active_ && !n->IsDestroyed() && n->IsActiveInHierarchy()) {
            n->RunStart();
            anyStarted = true;
            mark = ++g_cannotStartMark;
        } else {
            n->cannotStartMark_ = mark;
        }
    }
    if (anyStarted) {
        if (!g_toUpdateStale) {
            // Both lists are in tree order: the newly started with something to do each
            // frame go in between, as a pass over the tree would have placed them.
            g_started.clear();
            for (size_t i : phase) {
                const Node* n = nodes[i];
                if (n->started_ && !n->updateIsEmpty_ && !n->updatePaused_) g_started.push_back(i);
            }
            if (!g_started.empty()) {
                g_merged.clear();
                g_merged.reserve(g_toUpdate.size() + g_started.size());
                std::merge(g_toUpdate.begin(), g_toUpdate.end(), g_started.begin(), g_started.end(),
                           std::back_inserter(g_merged));
                g_toUpdate.swap(g_merged);
            }
        }
        std::erase_if(phase, [&](size_t i) { return nodes[i]->started_; });
    }
    phase.swap(g_toStart);

    if (!g_toUpdateStale && g_toUpdateVersion != Node::UpdateSetVersion() && Node::ResumedNodesComplete()) {
        // Only resumes and pauses since: the resumed nodes of this frame's list go in at their
        // places, the paused ones leave, as a pass over the whole list would have it.
        for (Node* n : Node::ResumedNodes()) {
            if (!n || n->framePlace_ >= nodes.size() || nodes[n->framePlace_] != n) continue;
            if (!n->started_ || n->updateIsEmpty_ || n->updatePaused_) continue;
            const auto at = std::lower_bound(g_toUpdate.begin(), g_toUpdate.end(), n->framePlace_);
            if (at == g_toUpdate.end() || *at != n->framePlace_) g_toUpdate.insert(at, n->framePlace_);
        }
        Node::ForgetResumedNodes();
        if (g_toUpdatePauses != Node::UpdatePauseCount()) {
            std::erase_if(g_toUpdate, [&](size_t i) { return nodes[i]->updatePaused_; });
        }
        g_toUpdateVersion = Node::UpdateSetVersion();
        g_toUpdatePauses = Node::UpdatePauseCount();
    } else if (g_toUpdateStale || g_toUpdateVersion != Node::UpdateSetVersion()) {
        g_toUpdate.clear();
        // Read through locals: the appends would otherwise make the list's ends be read again
        // at every node.
        Node* const* list = nodes.data();
        const size_t count = nodes.size();
        for (size_t i = 0; i < count; ++i) {
            const Node* n = list[i];
            if (n->started_ && !n->updateIsEmpty_ && !n->updatePaused_) g_toUpdate.push_back(i);
        }
        Node::ForgetResumedNodes();
        g_toUpdateStale = false;
        g_toUpdateVersion = Node::UpdateSetVersion();
        g_toUpdatePauses = Node::UpdatePauseCount();
    } else if (g_toUpdatePauses != Node::UpdatePauseCount()) {
        // Only pauses since: the list loses them and keeps its order.
        std::erase_if(g_toUpdate, [&](size_t i) { return nodes[i]->updatePaused_; });
        g_toUpdatePauses = Node::UpdatePauseCount();
    }
    std::vector<size_t> places;
    places.swap(g_toUpdate);
    bool anyEmpty = false;
    auto update = [&](Node* n) {
        if (n->started_ && !n->updateIsEmpty_ && !n->updatePaused_ && n->active_ && !n->IsDestroyed() && n->IsActiveInHierarchy()) {
            n->RunUpdate(gameDelta);
            anyEmpty = anyEmpty || n->updateIsEmpty_;
        }
    };
    size_t k = 0;
    for (; k < places.size(); ++k) {
        update(nodes[places[k]]);
        // Somebody's Update woke a paused node: the rest of the phase asks every node in turn.
        if (g_toUpdateVersion != Node::UpdateSetVersion()) break;
    }
    if (k < places.size()) {
        for (size_t i = places[k] + 1; i < nodes.size(); ++i) update(nodes[i]);
        g_toUpdateStale = true;
    } else if (anyEmpty) {
        std::erase_if(places, [&](size_t i) { return nodes[i]->updateIsEmpty_; });
    }
    places.swap(g_toUpdate);

    if (!g_withRoutinesStale && g_withRoutinesVersion != Node::RoutineSetVersion() &&
        Node::NodesGivenRoutinesComplete()) {
        // The nodes of this frame's list that got their first routine go in at their places.
        for (Node* n : Node::NodesGivenRoutines()) {
            if (!n || n->framePlace_ >= nodes.size() || nodes[n->framePlace_] != n || n->routines_.empty()) continue;
            const auto at = std::lower_bound(g_withRoutines.begin(), g_withRoutines.end(), n->framePlace_);
            if (at == g_withRoutines.end() || *at != n->framePlace_) g_withRoutines.insert(at, n->framePlace_);
        }
        Node::ForgetNodesGivenRoutines();
        g_withRoutinesVersion = Node::RoutineSetVersion();
    } else if (g_withRoutinesStale || g_withRoutinesVersion != Node::RoutineSetVersion()) {
        g_withRoutines.clear();
        Node* const* list = nodes.data();
        const size_t count = nodes.size();
        for (size_t i = 0; i < count; ++i) {
            if (!list[i]->routines_.empty()) g_withRoutines.push_back(i);
        }
        Node::ForgetNodesGivenRoutines();
        g_withRoutinesStale = false;
        g_withRoutinesVersion = Node::RoutineSetVersion();
    }
    places.clear();
    places.swap(g_withRoutines);
    bool anyFinished = false;
    auto step = [&](Node* n) {
        if (!n->routines_.empty() && !n->IsDestroyed()) n->StepRoutines(gameDelta, realDelta, frame);
        anyFinished = anyFinished || n->routines_.empty();
    };
    for (k = 0; k < places.size(); ++k) {
        step(nodes[places[k]]);
        // A routine gave a node without one its first: from here every node is asked in turn.
        if (g_withRoutinesVersion != Node::RoutineSetVersion()) break;
    }
    if (k < places.size()) {
        for (size_t i = places[k] + 1; i < nodes.size(); ++i) step(nodes[i]);
        g_withRoutinesStale = true;
    } else if (anyFinished) {
        std::erase_if(places, [&](size_t i) { return nodes[i]->routines_.empty(); });
    }
    places.swap(g_withRoutines);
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
    g_neverDrawn = false;
}

}  // namespace eng
