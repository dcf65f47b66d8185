// The tree, its layout, its lifecycle and its routines stay in one file: they share the
// node's private state and the counters the frame reads, and splitting them would only
// widen what the node shows of itself.
#include "engine/scene/Node.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Time.h"

namespace eng {

namespace {
uint64_t g_nextRoutineId = 1;
// Never destroyed: nodes freed during static destruction at exit still unregister here.
std::vector<Node*>& g_pendingDestroy = *new std::vector<Node*>();
int (*g_killTweensOf)(Node* node, bool complete) = nullptr;
Node* g_persistentRoot = nullptr;
uint64_t g_structureVersion = 1;
uint64_t g_updateSetVersion = 1;
uint64_t g_updatePauseCount = 0;
uint64_t g_activationVersion = 1;
uint64_t g_routineSetVersion = 1;
// Nodes that changed in one way since the frame last looked. Each node carries
// its own "listed" mark, so it is listed once and strikes itself out when freed.
// Past the cap the frame is better off walking its list of nodes once.
struct ChangedNodes {
    static constexpr size_t kMax = 256;
    std::vector<Node*> nodes;
    bool overflow = false;

    void Add(Node* node, bool& listed) {
        if (listed) return;
        if (nodes.size() < kMax) {
            nodes.push_back(node);
            listed = true;
        } else {
            overflow = true;
        }
    }
    void StrikeOut(Node* node) { std::replace(nodes.begin(), nodes.end(), node, static_cast<Node*>(nullptr)); }
    template <class Unmark>
    void Forget(Unmark unmark) {
        for (Node* n : nodes) {
            if (n) unmark(*n);
        }
        nodes.clear();
        overflow = false;
    }
};
ChangedNodes& g_resumedNodes = *new ChangedNodes();
ChangedNodes& g_nodesGivenRoutines = *new ChangedNodes();
// The lists of children that the walks over the tree go by (see ChildList).
std::vector<Node*>& g_childLists = *new std::vector<Node*>();

void KillTweensOf(Node* node) {
    if (g_killTweensOf) g_killTweensOf(node, false);
}

// Runs one lifecycle callback; a failing callback is logged and the frame goes on.
template <class F>
void Guarded(const Node& node, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of '" + node.Name() + "' failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " of '" + node.Name() + "' failed with an unknown error");
    }
}

struct Layout {
    eng::Rect local;      // own rectangle, origin at the pivot
    Transform2D world;    // local -> canvas
};

constexpr eng::Rect kCanvas{0.0f, 0.0f, kCanvasWidth, kCanvasHeight};

// Layout of one node given its parent's local rectangle: returns the local rectangle and the
// pivot position in the parent's local space.
eng::Rect LayoutIn(const RectTransform& r, const eng::Rect& parent, Vec2* pivotInParent, Vec2* anchorRef) {
    const float ax0 = parent.x + r.anchorMin.x * parent.width;
    const float ax1 = parent.x + r.anchorMax.x * parent.width;
    const float ay0 = parent.y + r.anchorMin.y * parent.height;
    const float ay1 = parent.y + r.anchorMax.y * parent.height;
    const float w = (ax1 - ax0) + r.sizeDelta.x;
    const float h = (ay1 - ay0) + r.sizeDelta.y;
    const Vec2 ref{ax0 + (ax1 - ax0) * r.pivot.x, ay0 + (ay1 - ay0) * r.pivot.y};
    if (anchorRef) *anchorRef = ref;
    if (pivotInParent) *pivotInParent = ref + r.anchoredPosition;
    return {-w * r.pivot.x, -h * r.pivot.y, w, h};
}

Transform2D LocalTransformOf(const RectTransform& r, Vec2 pivotInParent) {
    Transform2D t = Transform2D::Translation(pivotInParent);
    if (r.rotation != 0.0f) t = t * Transform2D::Rotation(r.rotation);
    if (r.localScale != Vec2::One()) t = t * Transform2D::Scaling(r.localScale);
    return t;
}

// Walks the chain once from the root down, so a deep node costs O(depth).
Layout ComputeLayout(const Node& node) {
    const Node* chain[64];
    int count = 0;
    std::vector<const Node*> deep;
    for (const Node* n = &node; n; n = n->Parent()) {
        if (count < 64) chain[count++] = n;
        else deep.push_back(n);
    }
    std::vector<const Node*> all;
    const Node* const* order = chain;
    if (!deep.empty()) {
        all.assign(chain, chain + count);
        all.insert(all.end(), deep.begin(), deep.end());
        order = all.data();
        count = static_cast<int>(all.size());
    }
    eng::Rect parentRect = kCanvas;
    Transform2D world = Transform2D::Identity();
    for (int i = count - 1; i >= 0; --i) {
        Vec2 pivot;
        const eng::Rect local = LayoutIn(order[i]->Rect(), parentRect, &pivot, nullptr);
        world = world * LocalTransformOf(order[i]->Rect(), pivot);
        parentRect = local;
    }
    return {parentRect, world};
}

// The children as they were when a walk reached their parent: the callbacks it runs may add,
// move or free nodes, so it goes over this list and skips those that left. The lists of a walk
// nest like its calls, so they share one stack of pointers that keeps its room between walks
// instead of every node asking the heap for a copy.
class ChildList {
public:
    explicit ChildList(const std::vector<std::unique_ptr<Node>>& children) : first_(Stack().size()) {
        std::vector<Node*>& stack = Stack();
        for (const auto& c : children) stack.push_back(c.get());
        last_ = stack.size();
    }
    ~ChildList() { Stack().resize(first_); }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;
    size_t size() const { return last_ - first_; }
    // Read by place: a nested walk may move the stack's storage.
    Node* operator[](size_t i) const { return Stack()[first_ + i]; }

private:
    static std::vector<Node*>& Stack() { return g_childLists; }
    size_t first_;
    size_t last_;
};

// Most nodes get a few children: room for them at the first one spares the steps 1, 2, 4.
void MakeRoomForChildren(std::vector<std::unique_ptr<Node>>& children) {
    if (children.capacity() == 0) children.reserve(4);
}
}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

std::vector<Node*>& Node::PendingDestroys() { return g_pendingDestroy; }

void Node::RequestDestroy(Node* node) {
    if (!node || node->pendingInWorld_) return;
    node->pendingInWorld_ = true;
    g_pendingDestroy.push_back(node);
}

void Node::ForgetDestroy(Node* node) {
    node->pendingInWorld_ = false;
    // A hole, not an erase: the frame may be going over the queue right now.
    std::replace(g_pendingDestroy.begin(), g_pendingDestroy.end(), node, static_cast<Node*>(nullptr));
}

void Node::SetTweenKiller(int (*killOf)(Node* node, bool complete)) { g_killTweensOf = killOf; }

void Node::SetPersistentRoot(Node* root) { g_persistentRoot = root; }

void Node::TreeChanged() { ++treeEpoch_; }

uint64_t Node::StructureVersion() { return g_structureVersion; }

uint64_t Node::UpdateSetVersion() { return g_updateSetVersion; }

uint64_t Node::RoutineSetVersion() { return g_routineSetVersion; }

uint64_t Node::UpdatePauseCount() { return g_updatePauseCount; }

uint64_t Node::ActivationVersion() { return g_activationVersion + g_structureVersion; }

void Node::SetUpdatePaused(bool paused) {
    if (updatePaused_ == paused) return;
    updatePaused_ = paused;
    ++(paused ? g_updatePauseCount : g_updateSetVersion);
    if (!paused) g_resumedNodes.Add(this, inResumedNodes_);
}

const std::vector<Node*>& Node::ResumedNodes() { return g_resumedNodes.nodes; }

bool Node::ResumedNodesComplete() { return !g_resumedNodes.overflow; }

void Node::ForgetResumedNodes() {
    g_resumedNodes.Forget([](Node& n) { n.inResumedNodes_ = false; });
}

const std::vector<Node*>& Node::NodesGivenRoutines() { return g_nodesGivenRoutines.nodes; }

bool Node::NodesGivenRoutinesComplete() { return !g_nodesGivenRoutines.overflow; }

void Node::ForgetNodesGivenRoutines() {
    g_nodesGivenRoutines.Forget([](Node& n) { n.inNodesGivenRoutines_ = false; });
}

void Node::StructureChanged() {
    ++g_structureVersion;
    ++treeEpoch_;
}

Node::~Node() {
    // A freed node must leave every list of nodes kept between frames.
    StructureChanged();
    if (parent_) parent_->ChildrenChanged();
    if (lastChangedList_ == this) {
        // Freed: the frame cannot list it again, so it lists the whole tree.
        lastChangedList_ = nullptr;
        changedLists_ = 2;
    }
    if (pendingInWorld_) ForgetDestroy(this);
    if (inResumedNodes_) g_resumedNodes.StrikeOut(this);
    if (inNodesGivenRoutines_) g_nodesGivenRoutines.StrikeOut(this);
    if (tweenCount_ > 0) KillTweensOf(this);
    // Routine frames may refer to this node's members: free them before the children go.
    ReleaseRoutines();
    for (auto& c : children_) c->parent_ = nullptr;
    children_.clear();
}

// ---------------------------------------------------------------- tree

Node* Node::AddChild(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    if (child->isRoot_) {
        Log::Error("A scene root cannot become a child of '" + name_ + "'");
        return nullptr;
    }
    // Only a node with children can be above this one (most come fresh, without).
    if (child.get() == this || (!child->children_.empty() && child->IsAncestorOf(this))) {
        Log::Error("Node '" + child->name_ + "' cannot become a child of its own descendant");
        child.release();  // still owned by its tree; dropping it here would free a live node
        return nullptr;
    }
    Node* raw = child.get();
    raw->parent_ = this;
    StructureChanged();
    ChildrenChanged();
    MakeRoomForChildren(children_);
    children_.push_back(std::move(child));
    // Wakes the node if needed and any node of an adopted subtree that is not awake yet.
    raw->WakeTree();
    return raw;
}

void Node::WakeTree() {
    // Only this node of the tree can still be asleep: every child woke when it was added
    // (AddChild wakes at once, also under a parent that is not in the scene yet, and SetParent
    // wakes a node that is not awake), so an adopted subtree needs no walk.
    if (awake_) return;
    awake_ = true;
    Guarded(*this, "Awake", [this] { Awake(); });
}

bool Node::IsAncestorOf(const Node* other) const {
    for (const Node* n = other ? other->parent_ : nullptr; n; n = n->parent_) {
        if (n == this) return true;
    }
    return false;
}

std::unique_ptr<Node> Node::DetachFromParent() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    siblings.erase(it);
    parent_->ChildrenChanged();
    parent_ = nullptr;
    StructureChanged();
    return owned;
}

bool Node::SetParent(Node* newParent, int index) {
    if (!newParent) {
        Log::Error("Node '" + name_ + "' needs a parent to move to");
        return false;
    }
    if (newParent == this || IsAncestorOf(newParent)) {
        Log::Error("Node '" + name_ + "' cannot move under itself or its descendant '" + newParent->name_ + "'");
        return false;
    }
    if (!parent_ || isRoot_) {
        Log::Error("Node '" + name_ + "' has no parent that owns it and cannot be moved");
        return false;
    }
    std::unique_ptr<Node> owned = DetachFromParent();
    auto& siblings = newParent->children_;
    const auto size = static_cast<int>(siblings.size());
    const int at = (index < 0 || index > size) ? size : index;
    parent_ = newParent;
    StructureChanged();
    newParent->ChildrenChanged();
    MakeRoomForChildren(siblings);
    siblings.insert(siblings.begin() + at, std::move(owned));
    if (!awake_) WakeTree();
    return true;
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    const int from = SiblingIndex();
    const int last = static_cast<int>(siblings.size()) - 1;
    const int to = std::clamp(index, 0, last);
    if (from == to) return;
    StructureChanged();
    parent_->ChildrenChanged();
    auto owned = std::move(siblings[static_cast<size_t>(from)]);
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + to, std::move(owned));
}

void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

Node* Node::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

Node* Node::Find(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->Find(name)) return found;
    }
    return nullptr;
}

void Node::CollectByName(std::string_view name, std::vector<Node*>& out) const {
    for (const auto& c : children_) {
        if (c->name_ == name) out.push_back(c.get());
        c->CollectByName(name, out);
    }
}

std::vector<Node*> Node::FindAll(std::string_view name) const {
    std::vector<Node*> out;
    CollectByName(name, out);
    return out;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    if (active) ++g_activationVersion;
    TreeChanged();
}

void Node::RefreshHierarchyState() const {
    // Up to the first ancestor whose state is still good, then down again on the way back
    // out: a frame asking parents before children walks each node once after a change, and
    // most asks come after the parent's own (one step, no walk).
    if (parent_ && parent_->stateEpoch_ != treeEpoch_) parent_->RefreshHierarchyState();
    activeInHierarchy_ = active_ && (!parent_ || parent_->activeInHierarchy_);
    destroyedInHierarchy_ = destroyRequested_ || (parent_ && parent_->destroyedInHierarchy_);
    stateEpoch_ = treeEpoch_;
}


// ---------------------------------------------------------------- layout

eng::Rect Node::ParentLocalRect() const { return parent_ ? parent_->LocalRect() : kCanvas; }

eng::Rect Node::LocalRect() const { return ComputeLayout(*this).local; }

Transform2D Node::LocalTransform() const { return LocalTransformIn(ParentLocalRect()); }

eng::Rect Node::LocalRectIn(const eng::Rect& parentLocalRect) const {
    return LayoutIn(rect_, parentLocalRect, nullptr, nullptr);
}

Transform2D Node::LocalTransformIn(const eng::Rect& parentLocalRect) const {
    Vec2 pivot;
    LayoutIn(rect_, parentLocalRect, &pivot, nullptr);
    return LocalTransformOf(rect_, pivot);
}

Transform2D Node::WorldTransform() const { return ComputeLayout(*this).world; }

eng::Rect Node::CanvasRect() const {
    const Layout l = ComputeLayout(*this);
    const Vec2 corners[4] = {l.world.Apply({l.local.Left(), l.local.Top()}),
                             l.world.Apply({l.local.Right(), l.local.Top()}),
                             l.world.Apply({l.local.Left(), l.local.Bottom()}),
                             l.world.Apply({l.local.Right(), l.local.Bottom()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 Node::CanvasCenter() const {
    const Layout l = ComputeLayout(*this);
    return l.world.Apply(l.local.Center());
}

Vec2 Node::CanvasPivot() const { return WorldTransform().Apply({0.0f, 0.0f}); }

Vec2 Node::LocalToCanvas(Vec2 local) const { return WorldTransform().Apply(local); }

Vec2 Node::CanvasToLocal(Vec2 canvasPoint) const {
    const auto inverse = WorldTransform().Inverse();
    return inverse ? inverse->Apply(canvasPoint) : Vec2{};
}

bool Node::ContainsCanvasPoint(Vec2 canvasPoint) const {
    const Layout l = ComputeLayout(*this);
    const auto inverse = l.world.Inverse();
    return inverse && l.local.Contains(inverse->Apply(canvasPoint));
}

Vec2 Node::AnchoredPositionFor(Vec2 canvasPoint) const {
    Vec2 inParent = canvasPoint;
    eng::Rect parentRect = kCanvas;
    if (parent_) {
        const Layout pl = ComputeLayout(*parent_);
        const auto inverse = pl.world.Inverse();
        if (!inverse) return rect_.anchoredPosition;
        inParent = inverse->Apply(canvasPoint);
        parentRect = pl.local;
    }
    Vec2 ref;
    LayoutIn(rect_, parentRect, nullptr, &ref);
    return inParent - ref;
}

float Node::WorldOpacity() const {
    float o = 1.0f;
    for (const Node* n = this; n; n = n->parent_) o *= n->opacity_;
    return o;
}

// ---------------------------------------------------------------- lifecycle

namespace {
void StopSubtree(Node& node, std::vector<Node*>& stack) {
    stack.clear();
    stack.push_back(&node);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->StopAllRoutines();
        KillTweensOf(n);  // free for a node without tweens
        for (const auto& c : n->Children()) stack.push_back(c.get());
    }
}
}  // namespace

void Node::Destroy() {
    if (destroyRequested_) return;
    if (isRoot_) {
        Log::Warning("The scene root '" + name_ + "' cannot be destroyed; load another scene instead");
        return;
    }
    destroyRequested_ = true;
    StructureChanged();
    if (parent_) parent_->ChildrenChanged();
    // The walk's room is kept for the next Destroy; one called from inside this walk (a
    // routine's frame freed as it stops) finds none and makes its own.
    static std::vector<Node*>& spare = *new std::vector<Node*>();
    std::vector<Node*> stack;
    stack.swap(spare);
    StopSubtree(*this, stack);
    stack.clear();
    spare.swap(stack);
    if (parent_) RequestDestroy(this);
}

void Node::KeepAcrossScenes() {
    if (isRoot_) return;
    if (!g_persistentRoot) {
        Log::Warning("Node '" + name_ + "' cannot be kept across scenes before the scene manager exists");
        return;
    }
    Node& persistent = *g_persistentRoot;
    if (parent_ == &persistent) return;
    if (!parent_) {
        Log::Warning("Node '" + name_ + "' is not in the scene and cannot be kept across scenes");
        return;
    }
    SetParent(&persistent);
}

void Node::RunStart() {
    started_ = true;
    Guarded(*this, "Start", [this] { Start(); });
}

void Node::RunUpdate(float dt) {
    Guarded(*this, "Update", [this, dt] { Update(dt); });
}

void Node::RunOnDestroyTree() {
    if (!children_.empty()) {
        const ChildList kids(children_);
        for (size_t i = 0; i < kids.size(); ++i) {
            Node* c = kids[i];
            if (c->parent_ == this) c->RunOnDestroyTree();
        }
    }
    if (onDestroyDone_) return;
    onDestroyDone_ = true;
    if (!destroyRequested_) {
        destroyRequested_ = true;
        StructureChanged();
        if (parent_) parent_->ChildrenChanged();
    }
    StopAllRoutines();
    if (tweenCount_ > 0) KillTweensOf(this);
    Guarded(*this, "OnDestroy", [this] { OnDestroy(); });
}

void Node::ReleaseRoutinesTree() {
    ReleaseRoutines();
    for (auto& c : children_) c->ReleaseRoutinesTree();
}

// ---------------------------------------------------------------- routines

namespace {
constexpr size_t kMaxFreeRoutineSlots = 256;
}  // namespace

std::vector<Node::RoutineSlot*>& Node::FreeRoutineSlots() {
    // Never freed itself: nodes freed while the program exits may still hand slots back.
    static auto* pool = new std::vector<RoutineSlot*>();
    return *pool;
}

void Node::RoutineSlotRelease::operator()(RoutineSlot* slot) const {
    std::vector<RoutineSlot*>& pool = FreeRoutineSlots();
    if (pool.size() >= kMaxFreeRoutineSlots) {
        delete slot;
        return;
    }
    slot->routine.Reset();
    slot->name.clear();
    slot->id = 0;
    slot->stopped = false;
    slot->running = false;
    pool.push_back(slot);
}

Node::RoutineSlotPtr Node::NewRoutineSlot() {
    std::vector<RoutineSlot*>& pool = FreeRoutineSlots();
    if (pool.empty()) return RoutineSlotPtr(new RoutineSlot());
    RoutineSlot* slot = pool.back();
    pool.pop_back();
    return RoutineSlotPtr(slot);
}

uint64_t Node::StartRoutine(std::string name, Routine routine) {
    if (!routine.Valid() || routine.Done()) return 0;
    if (IsDestroyed()) return 0;
    RoutineSlotPtr slot = NewRoutineSlot();
    slot->id = g_nextRoutineId++;
    slot->name = std::move(name);
    slot->routine = std::move(routine);
    RoutineSlot* raw = slot.get();
    if (routines_.empty()) {
        ++g_routineSetVersion;
        g_nodesGivenRoutines.Add(this, inNodesGivenRoutines_);
    }
    routines_.push_back(std::move(slot));
    const uint64_t id = raw->id;
    ++routineDepth_;
    raw->running = true;
    const bool alive = raw->routine.Begin();
    raw->running = false;
    --routineDepth_;
    if (!alive) raw->stopped = routinesToSweep_ = true;
    if (routineDepth_ == 0) SweepRoutines();
    return id;
}

void Node::StepRoutines(float gameDelta, float realDelta, int64_t frame) {
    ++routineDepth_;
    const size_t count = routines_.size();
    for (size_t i = 0; i < count && i < routines_.size(); ++i) {
        RoutineSlot* slot = routines_[i].get();
        if (slot->stopped || slot->running) continue;
        if (IsDestroyed()) break;
        slot->running = true;
        const bool alive = slot->routine.Step(gameDelta, realDelta, frame);
        slot->running = false;
        if (!alive) slot->stopped = routinesToSweep_ = true;
    }
    --routineDepth_;
    if (routineDepth_ == 0) SweepRoutines();
}

void Node::SweepRoutines() {
    // Most frames stop nothing: the list is only gone over after a stop.
    if (!routinesToSweep_) return;
    std::erase_if(routines_, [](const RoutineSlotPtr& s) { return s->stopped && !s->running; });
    // One stopped while it runs goes at the sweep after it returns.
    routinesToSweep_ = std::any_of(routines_.begin(), routines_.end(), [](const auto& s) { return s->stopped; });
}

void Node::ReleaseRoutines() {
    if (routines_.empty()) return;
    for (auto& s : routines_) s->stopped = true;
    routinesToSweep_ = true;
    if (routineDepth_ == 0) SweepRoutines();
}

int Node::StopRoutine(std::string_view name) {
    int stopped = 0;
    for (auto& s : routines_) {
        if (!s->stopped && s->name == name) {
            s->stopped = routinesToSweep_ = true;
            ++stopped;
        }
    }
    if (stopped > 0 && routineDepth_ == 0) SweepRoutines();
    return stopped;
}

bool Node::StopRoutine(uint64_t id) {
    for (auto& s : routines_) {
        if (!s->stopped && s->id == id) {
            s->stopped = routinesToSweep_ = true;
            if (routineDepth_ == 0) SweepRoutines();
            return true;
        }
    }
    return false;
}

void Node::StopAllRoutines() {
    if (routines_.empty()) return;
    for (auto& s : routines_) s->stopped = true;
    routinesToSweep_ = true;
    if (routineDepth_ == 0) SweepRoutines();
}

bool Node::IsRoutineRunning(std::string_view name) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [name](const auto& s) { return !s->stopped && s->name == name; });
}

bool Node::IsRoutineRunning(uint64_t id) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [id](const auto& s) { return !s->stopped && s->id == id; });
}

int Node::RunningRoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->stopped; }));
}

}  // namespace eng
