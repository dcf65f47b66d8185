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
// The next list and its filing, built from the tree and the last ones (the room is kept).
std::vector<Node*> g_nextSnapshot;
std::vector<size_t> g_nextToStart;
std::vector<size_t> g_nextToUpdate;
std::vector<size_t> g_nextWithRoutines;
// Where the last copy from each filing list stopped: unchanged subtrees come mostly in
// their old order, so the next one usually starts there.
size_t g_hintToStart = 0;
size_t g_hintToUpdate = 0;
size_t g_hintWithRoutines = 0;
// The levels of the walk over a new subtree (the room is kept).
struct WalkLevel {
    const std::unique_ptr<Node>* next;
    const std::unique_ptr<Node>* end;
    Node* owner;
};
std::vector<WalkLevel> g_walkLevels;
bool g_neverDrawn = false;

// A frame's deferred destroys may cascade (an OnDestroy destroying more); past this many the
// rest waits for the next frame instead of hanging this one.
constexpr int kMaxDestroysPerFrame = 100000;
}  // namespace

namespace {
// Copies the places of `from` that lie in [first, first + count) to `to`, moved to start at
// `at`.
[[gnu::always_inline]] inline void CopyPlaces(const std::vector<size_t>& from, size_t& hint, size_t first,
                                              size_t count, size_t at, std::vector<size_t>& to) {
    size_t i = hint;
    const size_t size = from.size();
    const size_t* src = from.data();
    if (i > size || (i > 0 && src[i - 1] >= first)) {
        i = static_cast<size_t>(std::lower_bound(from.begin(), from.end(), first) - from.begin());
    } else {
        // Forward from the last copy, past the places of a changed subtree in between.
        while (i < size && src[i] < first) ++i;
    }
    const size_t end = first + count;
    size_t last = i;
    while (last < size && from[last] < end) ++last;
    if (last == i) return;
    const size_t shift = at - first;  // wraps around when the subtree moved up: sums still come out right
    const size_t out = to.size();
    to.resize(out + (last - i));
    size_t* dst = to.data() + out;
    for (size_t k = i; k < last; ++k) *dst++ = src[k] + shift;
    hint = last;
}

// The run of places of the last list that comes next, whole, in the next one: unchanged
// siblings lie side by side in both, so they are copied as one.
size_t g_runFirst = 0;
size_t g_runCount = 0;
}  // namespace

void World::FlushRun() {
    if (g_runCount > 0) CopyRun();
}

void World::CopyRun() {
    const size_t count = g_runCount;
    const size_t old = g_runFirst;
    g_runCount = 0;
    const size_t at = g_nextSnapshot.size();
    const size_t shift = at - old;
    g_nextSnapshot.insert(g_nextSnapshot.end(), g_snapshot.begin() + static_cast<std::ptrdiff_t>(old),
                          g_snapshot.begin() + static_cast<std::ptrdiff_t>(old + count));
    if (shift != 0) {
        Node* const* moved = g_nextSnapshot.data() + at;
        for (size_t k = 0; k < count; ++k) moved[k]->framePlace_ += shift;
    }
    CopyPlaces(g_toStart, g_hintToStart, old, count, at, g_nextToStart);
    CopyPlaces(g_toUpdate, g_hintToUpdate, old, count, at, g_nextToUpdate);
    CopyPlaces(g_withRoutines, g_hintWithRoutines, old, count, at, g_nextWithRoutines);
}

// Lists one node, filed as it is now (the run waiting to be copied went first).
[[gnu::always_inline]] inline void World::Place(Node& n) {
    const size_t i = g_nextSnapshot.size();
    g_nextSnapshot.push_back(&n);
    n.framePlace_ = i;
    if (!n.started_) {
        g_nextToStart.push_back(i);
    } else if (!n.updateIsEmpty_ && !n.updatePaused_) {
        g_nextToUpdate.push_back(i);
    }
    if (!n.routines_.empty()) g_nextWithRoutines.push_back(i);
}

void World::Walk(Node& node) {
    FlushRun();
    WalkNew(node);
}

void World::WalkNew(Node& root) {
    // One level per depth: the next child to visit there and the node whose span it closes.
    // New subtrees are mostly small, but a scene's first frame lists all of it.
    Place(root);
    if (root.children_.empty()) {
        root.frameSpan_ = 1;
        return;
    }
    std::vector<WalkLevel>& levels = g_walkLevels;
    levels.clear();
    levels.push_back({root.children_.data(), root.children_.data() + root.children_.size(), &root});
    while (!levels.empty()) {
        WalkLevel& level = levels.back();
        if (level.next == level.end) {
            level.owner->frameSpan_ = g_nextSnapshot.size() - level.owner->framePlace_;
            levels.pop_back();
            continue;
        }
        Node* n = (level.next++)->get();
        if (n->destroyRequested_) continue;
        Place(*n);
        if (n->children_.empty()) {
            n->frameSpan_ = 1;
            continue;
        }
        levels.push_back({n->children_.data(), n->children_.data() + n->children_.size(), n});
    }
}

void World::Refile(Node& node, bool walkChildren) {
    if (node.destroyRequested_) return;
    if (!node.subtreeChanged_ && !walkChildren) {
        if (!TakeUnchanged(node)) Walk(node);
        return;
    }
    const size_t old = node.framePlace_;
    const bool known = old < g_snapshot.size() && g_snapshot[old] == &node;
    const size_t oldEnd = old + node.frameSpan_;
    const bool sameChildren = known && !node.childListChanged_;
    node.subtreeChanged_ = false;
    node.childListChanged_ = false;
    FlushRun();
    Place(node);
    const size_t first = node.framePlace_;
    if (sameChildren) {
        // The same children in the same order as in the last list, so their places there
        // follow each other: only the changed ones are looked at, the stretches between them
        // are copied as they stand.
        size_t next = old + 1;
        for (const auto& c : node.children_) {
            Node& child = *c;
            if (!child.subtreeChanged_ || child.destroyRequested_) continue;
            const size_t at = child.framePlace_;
            const size_t after = at + child.frameSpan_;
            QueueRun(next, at - next);
            Refile(child, false);
            next = after;
        }
        QueueRun(next, oldEnd - next);
    } else {
        for (const auto& c : node.children_) {
            Node& child = *c;
            // Most children of a changed node did not change themselves: no call for them.
            if (child.destroyRequested_ || (!child.subtreeChanged_ && TakeUnchanged(child))) continue;
            Refile(child, false);
        }
    }
    FlushRun();
    node.frameSpan_ = g_nextSnapshot.size() - first;
}

void World::QueueRun(size_t first, size_t count) {
    if (count == 0) return;
    if (g_runCount > 0 && g_runFirst + g_runCount == first) {
        g_runCount += count;
    } else {
        if (g_runCount > 0) CopyRun();
        g_runFirst = first;
        g_runCount = count;
    }
}

bool World::TakeUnchanged(Node& node) {
    const size_t old = node.framePlace_;
    // Not in the last list: new in the tree, or back in it.
    if (old >= g_snapshot.size() || g_snapshot[old] != &node) return false;
    // Unchanged inside since the last list: its places there, in order, and their filing
    // (which the phases keep up to date between lists as they do for the whole list).
    QueueRun(old, node.frameSpan_);
    return true;
}

bool World::RebuildSubtree() {
    Node* changed = Node::lastChangedList_;
    if (Node::changedLists_ != 1 || !changed) return false;
    const size_t old = changed->framePlace_;
    if (old >= g_snapshot.size() || g_snapshot[old] != changed || changed->destroyRequested_) return false;
    // Only this node's children changed (any other change of the tree would have changed
    // another node's): the places before its subtree and after it stay as they are, the
    // latter moved by the change in its size.
    const size_t oldSpan = changed->frameSpan_;
    g_nextSnapshot.clear();
    g_nextToStart.clear();
    g_nextToUpdate.clear();
    g_nextWithRoutines.clear();
    g_hintToStart = g_hintToUpdate = g_hintWithRoutines = 0;
    QueueRun(0, old);
    Refile(*changed, true);
    QueueRun(old + oldSpan, g_snapshot.size() - old - oldSpan);
    FlushRun();
    const size_t newSpan = changed->frameSpan_;
    for (Node* n = changed->parent_; n; n = n->parent_) {
        n->frameSpan_ = n->frameSpan_ - oldSpan + newSpan;
        n->subtreeChanged_ = false;
    }
    g_snapshot.swap(g_nextSnapshot);
    g_toStart.swap(g_nextToStart);
    g_toUpdate.swap(g_nextToUpdate);
    g_withRoutines.swap(g_nextWithRoutines);
    return true;
}

void World::RebuildFrameList() {
    const bool local = RebuildSubtree();
    Node::changedLists_ = 0;
    Node::lastChangedList_ = nullptr;
    if (local) return;
    g_nextSnapshot.clear();
    g_nextToStart.clear();
    g_nextToUpdate.clear();
    g_nextWithRoutines.clear();
    g_hintToStart = g_hintToUpdate = g_hintWithRoutines = 0;
    // The roots are always walked: the scene manager empties them wholesale.
    SceneManager& scenes = SceneManager::Instance();
    Refile(scenes.Root(), true);
    Refile(scenes.PersistentRoot(), true);
    FlushRun();
    g_snapshot.swap(g_nextSnapshot);
    g_toStart.swap(g_nextToStart);
    g_toUpdate.swap(g_nextToUpdate);
    g_withRoutines.swap(g_nextWithRoutines);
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
        // The filing lists come along with the nodes that did not change; what the phases
        // still owe them since (wakes, pauses, first routines, a stale list) they settle
        // below as for an unchanged list. New and changed nodes are filed as they are now,
        // which those same steps leave as it is.
        RebuildFrameList();
        g_snapshotVersion = Node::StructureVersion();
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
