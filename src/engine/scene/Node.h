#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Routine.h"

namespace eng {

// Layout of a node inside its parent, in canvas units.
//
// Coordinates: the canvas is 1080 x 1920 with (0, 0) at the TOP-LEFT and y growing DOWN. Every
// anchor and pivot value follows that: (0, 0) is the top-left corner, (1, 1) the bottom-right.
//
// - anchorMin / anchorMax: fractions of the parent's rectangle. Equal anchors pin the node to a
//   point of the parent; different anchors stretch it with the parent.
// - pivot: the point of the node (fractions of its own size) that anchoredPosition places and
//   around which it scales and turns.
// - anchoredPosition: offset of the pivot from the anchor reference point (the point of the
//   anchor rectangle at the pivot's fractions). Positive y moves the node down.
// - sizeDelta: size added to the anchor rectangle's size; with equal anchors it is the size.
// - localScale, rotation (degrees, positive turns clockwise on screen): applied about the pivot;
//   they affect how the node and its children are drawn and hit, not the layout of the node.
//
// A node without a parent lays out against the whole canvas.
struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 localScale{1.0f, 1.0f};
    float rotation = 0.0f;

    // Anchors to the parent's corners with no margins: the node covers its parent.
    void Stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {0, 0}; }
};

// A scene object. Nodes form a tree: each owns its children; the scene manager owns the roots.
//
// Lifecycle (all on the frame thread):
// - Awake(): at once, when the node joins a parent (AddChild). Runs once.
// - Start(): once, in the next World::Tick, before the node's first Update, and only when the
//   node is active in the hierarchy.
// - Update(dt): every frame while active in the hierarchy and not destroyed; dt is game seconds.
// - Destroy(): deferred. The node (and its subtree) counts as destroyed at once (IsDestroyed,
//   no more Update, its routines and tweens stop), and is freed at the end of the frame:
//   OnDestroy() runs for the children before the parent, then the subtree is deleted.
//
// Routines and tweens keep running while a node is inactive; they stop with Destroy().
// OnDestroy runs through Destroy(), a scene change and World::Reset; a node deleted directly by
// whoever owns it (a test's local tree) only gets its C++ destructor.
class Node {
public:
    explicit Node(std::string name = "Node");
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- identity and tree ----
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    size_t ChildCount() const { return children_.size(); }
    Node* Child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }

    // Creates a child (appended last, so drawn above its siblings) and runs its Awake at once.
    template <class T = Node, class... Args>
    T* AddChild(Args&&... args) {
        static_assert(std::is_base_of_v<Node, T>, "children are nodes");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AddChild(std::unique_ptr<Node>(std::move(owned)));
        return raw;
    }
    // Adopts a node built elsewhere (a template's factory); nodes of it not yet awake wake now.
    Node* AddChild(std::unique_ptr<Node> child);

    // Moves this node under another parent (appended last, or at `index`). Keeps its layout
    // values, not its canvas position. Refused (logged) for a descendant of this node.
    bool SetParent(Node* newParent, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsAncestorOf(const Node* other) const;

    // First descendant (depth first, in child order) with the name, or nullptr.
    Node* Find(std::string_view name) const;
    // Only the direct children.
    Node* FindChild(std::string_view name) const;
    std::vector<Node*> FindAll(std::string_view name) const;
    template <class T>
    T* FindOfType() const {
        for (const auto& c : children_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
            if (auto* t = c->template FindOfType<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAllOfType() const {
        std::vector<T*> out;
        CollectOfType<T>(out);
        return out;
    }

    // ---- active state ----
    void SetActive(bool active);
    bool ActiveSelf() const { return active_; }
    // Answered from a per-node cache that any change of the tree (activity, destroys,
    // parents) makes stale at once, so a frame asks every node in O(1) and never walks
    // the chain of parents again.
    bool IsActiveInHierarchy() const {
        if (stateEpoch_ != treeEpoch_) RefreshHierarchyState();
        return activeInHierarchy_;
    }

    // ---- layout ----
    RectTransform& Rect() { return rect_; }
    const RectTransform& Rect() const { return rect_; }
    // The node's own rectangle in its local space (origin at the pivot, before scale/rotation).
    eng::Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    // Local space -> canvas space, including every ancestor's scale and rotation.
    Transform2D WorldTransform() const;
    // Axis-aligned bounds of the node in canvas space (exact when nothing is rotated).
    eng::Rect CanvasRect() const;
    Vec2 CanvasCenter() const;
    // The canvas position of the pivot.
    Vec2 CanvasPivot() const;
    Vec2 LocalToCanvas(Vec2 local) const;
    // Canvas point -> local space; a node scaled to 0 has no inverse and gives the pivot (0, 0).
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    // Hit test against the rotated and scaled rectangle; a node scaled to 0 contains nothing.
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;
    // The anchoredPosition that puts this node's pivot at `canvasPoint`.
    Vec2 AnchoredPositionFor(Vec2 canvasPoint) const;
    // The parent's rectangle in the parent's local space (the canvas for a root).
    eng::Rect ParentLocalRect() const;
    // Local space -> the parent's local space.
    Transform2D LocalTransform() const;
    // The same two given the parent's local rectangle, so a visitor walking down the tree
    // (drawing, hit tests) lays out every node in O(1):
    //     world(child) = world(parent) * child.LocalTransformIn(parent.LocalRectIn(...))
    eng::Rect LocalRectIn(const eng::Rect& parentLocalRect) const;
    Transform2D LocalTransformIn(const eng::Rect& parentLocalRect) const;

    // ---- opacity ----
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    // Own opacity times that of every ancestor.
    float WorldOpacity() const;

    // ---- lifecycle ----
    void Destroy();
    // True from the Destroy() call of this node or of an ancestor on.
    bool IsDestroyed() const {
        if (stateEpoch_ != treeEpoch_) RefreshHierarchyState();
        return destroyedInHierarchy_;
    }
    bool IsAwake() const { return awake_; }
    bool IsStarted() const { return started_; }
    // Moves the node to the persistent root so the next scene load leaves it alone.
    void KeepAcrossScenes();

    // ---- routines ----
    // Starts a routine under a name and runs it at once up to its first wait. Several routines
    // may share a name. Returns an id (0 when refused: an empty routine or a destroyed node).
    uint64_t StartRoutine(std::string name, Routine routine);
    uint64_t StartRoutine(Routine routine) { return StartRoutine(std::string(), std::move(routine)); }
    // Stops every routine of that name; it is not resumed again (a routine stopping itself
    // runs on to its next wait). Returns how many were stopped.
    int StopRoutine(std::string_view name);
    bool StopRoutine(uint64_t id);
    void StopAllRoutines();
    bool IsRoutineRunning(std::string_view name) const;
    bool IsRoutineRunning(uint64_t id) const;
    int RunningRoutineCount() const;

    // ---- hooks for drawing and input (the UI widgets override these) ----
    // Whether a tap can land on this node.
    virtual bool IsRaycastTarget() const { return false; }
    // Whether a raycast target here swallows the tap (false lets it fall through to what is below).
    virtual bool BlocksRaycasts() const { return true; }
    virtual bool Interactable() const { return true; }
    virtual void OnTap() {}

protected:
    virtual void Awake() {}
    virtual void Start() {}
    // A node whose Update would do nothing until something else changes it leaves the
    // frame's Update phase while paused, and is called again from the next node in turn on
    // once resumed (a resume during the phase still reaches it in the same frame). Pause
    // only where the skipped calls would have changed nothing.
    void SetUpdatePaused(bool paused);
    bool UpdatePaused() const { return updatePaused_; }
    virtual void OnDestroy() {}

private:
    // Every frame while active in the hierarchy. Classes override it (an override may be
    // protected); the base itself is private so that no override calls it: reaching it tells
    // the frame that this node's class has nothing to do each frame, and the frame stops
    // asking.
    virtual void Update(float /*dt*/) { updateIsEmpty_ = true; }

    friend class World;
    friend class SceneManager;
    friend class TweenManager;

    struct RoutineSlot {
        uint64_t id = 0;
        std::string name;
        Routine routine;
        bool stopped = false;
        bool running = false;
    };
    // Routines come and go by the thousand: a freed slot goes back to a pool, emptied as
    // deleting it would (its routine's frames freed first).
    struct RoutineSlotRelease {
        void operator()(RoutineSlot* slot) const;
    };
    using RoutineSlotPtr = std::unique_ptr<RoutineSlot, RoutineSlotRelease>;
    static RoutineSlotPtr NewRoutineSlot();
    static std::vector<RoutineSlot*>& FreeRoutineSlots();

    template <class T>
    void CollectOfType(std::vector<T*>& out) const {
        for (const auto& c : children_) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            c->template CollectOfType<T>(out);
        }
    }
    void CollectByName(std::string_view name, std::vector<Node*>& out) const;
    void WakeTree();
    void RunStart();
    void RunUpdate(float dt);
    void StepRoutines(float gameDelta, float realDelta, int64_t frame);
    void SweepRoutines();
    void ReleaseRoutines();
    void RunOnDestroyTree();
    void ReleaseRoutinesTree();
    std::unique_ptr<Node> DetachFromParent();
    // Fills the cache behind IsActiveInHierarchy and IsDestroyed for this node and the
    // ancestors whose cache is stale.
    void RefreshHierarchyState() const;
    // Every cached hierarchy state is stale from now on (a flag or a parent changed).
    static void TreeChanged();
    // This node's children changed (one added, moved, reordered, destroyed or freed): the
    // frame walks this node and its ancestors again and takes every subtree that did not
    // change from its last list as it stands.
    void ChildrenChanged() {
        if (!childListChanged_) {
            childListChanged_ = true;
            ++changedLists_;
            lastChangedList_ = this;
        }
        for (Node* n = this; n && !n->subtreeChanged_; n = n->parent_) n->subtreeChanged_ = true;
    }
    // Counts the changes of which nodes the scene holds and of their order (a child added,
    // moved, reordered, destroyed or freed): the frame walks the tree again only after one.
    static uint64_t StructureVersion();
    static void StructureChanged();
    // Count the resumes, and the pauses, of Update (SetUpdatePaused).
    static uint64_t UpdateSetVersion();
    static uint64_t UpdatePauseCount();
    // Counts what can make a node not started yet startable: a node switched on, or a change
    // of structure (a node moved out from under a switched-off one).
    static uint64_t ActivationVersion();
    // Counts the nodes that had no routine and got one.
    static uint64_t RoutineSetVersion();
    // The nodes behind those two counts since the frame last took them in (a freed one
    // leaves nullptr), so that the frame sorts a few nodes into its lists instead of
    // walking the tree; a list that grew too long says so, and the frame walks.
    static const std::vector<Node*>& ResumedNodes();
    static bool ResumedNodesComplete();
    static void ForgetResumedNodes();
    static const std::vector<Node*>& NodesGivenRoutines();
    static bool NodesGivenRoutinesComplete();
    static void ForgetNodesGivenRoutines();

    // The systems built on the tree reach it through these, so the tree includes none of them:
    // - Destroy queues the node here; World frees the queue at the end of the frame.
    static std::vector<Node*>& PendingDestroys();
    static void RequestDestroy(Node* node);
    static void ForgetDestroy(Node* node);
    // The tween system hooks in when it first animates a node, so that a node going away stops
    // its tweens (a node that never had one costs nothing).
    static void SetTweenKiller(int (*killOf)(Node* node, bool complete));
    // The scene manager names its persistent root when it makes it (KeepAcrossScenes).
    static void SetPersistentRoot(Node* root);

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    RectTransform rect_;
    float opacity_ = 1.0f;
    bool active_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool destroyRequested_ = false;
    bool onDestroyDone_ = false;
    bool pendingInWorld_ = false;
    bool isRoot_ = false;
    int tweenCount_ = 0;
    int routineDepth_ = 0;
    bool routinesToSweep_ = false;  // a routine was stopped since the last sweep
    // The hierarchy state as of the tree change counted in `stateEpoch_`.
    mutable uint64_t stateEpoch_ = 0;
    mutable bool activeInHierarchy_ = true;
    mutable bool destroyedInHierarchy_ = false;
    bool updateIsEmpty_ = false;  // the class keeps the empty Update of Node
    bool updatePaused_ = false;
    bool inResumedNodes_ = false;
    bool inNodesGivenRoutines_ = false;
    // Where the frame's last pass over the tree found the node (the frame checks it is so),
    // and how many places its subtree took there.
    size_t framePlace_ = static_cast<size_t>(-1);
    size_t frameSpan_ = 0;
    // Something under this node changed since the frame's last pass over it (set for every
    // ancestor of such a change up to one already set).
    bool subtreeChanged_ = false;
    // This node's own children changed (not only something further down).
    bool childListChanged_ = false;
    // The Start phase's mark for a node found unable to start (switched off, or under a node
    // that is), good until the next Start runs: its descendants need not ask their parents.
    uint64_t cannotStartMark_ = 0;
    // Counts the changes of the tree that hierarchy states depend on; a node's cached state
    // is good while its epoch equals this.
    static inline uint64_t treeEpoch_ = 1;
    // How many nodes' own children changed since the frame's last list, and the last of
    // them: when only one did, the frame lists that node's subtree again and nothing else.
    static inline size_t changedLists_ = 0;
    static inline Node* lastChangedList_ = nullptr;
    std::vector<RoutineSlotPtr> routines_;
};

}  // namespace eng
