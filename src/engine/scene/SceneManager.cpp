#include "engine/scene/SceneManager.h"

#include <exception>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"

namespace eng {

namespace {
std::unique_ptr<Node> MakeRoot(const char* name) {
    auto root = std::make_unique<Node>(name);
    root->Rect().Stretch();
    return root;
}

}  // namespace

// Runs OnDestroy over everything under `root` (children before parents), then frees it.
void SceneManager::ClearTree(Node& root, const std::string* closing) {
    std::vector<Node*> kids;
    for (const auto& c : root.Children()) kids.push_back(c.get());
    for (Node* c : kids) {
        if (c->Parent() == &root) c->RunOnDestroyTree();
    }
    root.StopAllRoutines();
    Tween::Kill(&root, false);
    for (Node* c : kids) {
        if (c->Parent() == &root) c->ReleaseRoutinesTree();
    }
    if (closing != nullptr) {
        closing_ = true;
        try {
            SceneClosing.Invoke(*closing);
        } catch (const std::exception& e) {
            Log::Error("A handler of the scene '" + *closing + "' being closed failed: " + e.what());
        } catch (...) {
            Log::Error("A handler of the scene '" + *closing + "' being closed failed with an unknown error");
        }
        closing_ = false;
    }
    // Whatever the OnDestroys added to the root goes too.
    std::vector<std::unique_ptr<Node>> old;
    old.swap(root.children_);
    for (auto& c : old) c->parent_ = nullptr;
    Node::StructureChanged();
    old.clear();
}

void SceneManager::Revive(Node& node) {
    // A destroy still queued would free it later from wherever it then is.
    if (node.pendingInWorld_) Node::ForgetDestroy(&node);
    node.destroyRequested_ = false;
    node.onDestroyDone_ = false;
    // As a new node: its Start runs when it is next active in a scene.
    node.started_ = false;
    // Nor is it in the last frame's list of nodes: the frame files it anew, as a new node.
    node.framePlace_ = std::numeric_limits<size_t>::max();
    for (const auto& c : node.children_) Revive(*c);
}

std::unique_ptr<Node> SceneManager::Reclaim(Node& node) {
    if (!closing_ || node.isRoot_ || !root_->IsAncestorOf(&node)) return nullptr;
    std::unique_ptr<Node> owned = node.DetachFromParent();
    if (!owned) return nullptr;
    Revive(*owned);
    Node::StructureChanged();
    return owned;
}

SceneManager& SceneManager::Instance() {
    // Never destroyed, so no node outlives the globals it refers to at exit; World::Reset is
    // the orderly teardown.
    static SceneManager* instance = new SceneManager();
    return *instance;
}

SceneManager::SceneManager() : root_(MakeRoot("SceneRoot")), persistent_(MakeRoot("PersistentRoot")) {
    for (Node* r : {root_.get(), persistent_.get()}) {
        r->isRoot_ = true;
        r->awake_ = true;
    }
    Node::SetPersistentRoot(persistent_.get());
}

void SceneManager::Register(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::Load(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Cannot load the scene '" + std::string(name) + "': no such scene");
        return false;
    }
    pending_ = std::string(name);
    return true;
}

bool SceneManager::LoadImmediately(std::string_view name) {
    if (!IsRegistered(name)) {
        Log::Error("Cannot load the scene '" + std::string(name) + "': no such scene");
        return false;
    }
    if (Time::InFrame()) {
        // Freeing the scene now would pull nodes out from under the running frame.
        Log::Warning("Scene '" + std::string(name) + "' asked to load at once during a frame; it loads at the end of it");
        return Load(name);
    }
    Replace(std::string(name));
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (!pending_) return;
    std::string name = std::move(*pending_);
    pending_.reset();
    Replace(name);
}

void SceneManager::Replace(const std::string& name) {
    if (current_.empty()) {
        ClearTree(*root_);
    } else {
        const std::string closing = current_;
        ClearTree(*root_, &closing);
    }
    current_ = name;
    ++loads_;
    Log::Info("Loading scene " + name);
    // Copied: a builder may register scenes while it runs.
    Builder builder = builders_.find(name)->second;
    try {
        if (builder) builder(*root_);
    } catch (const std::exception& e) {
        Log::Error("Building the scene '" + name + "' failed: " + e.what());
    } catch (...) {
        Log::Error("Building the scene '" + name + "' failed with an unknown error");
    }
    try {
        SceneLoaded.Invoke(current_);
    } catch (const std::exception& e) {
        Log::Error("A handler of the scene '" + name + "' being loaded failed: " + e.what());
    } catch (...) {
        Log::Error("A handler of the scene '" + name + "' being loaded failed with an unknown error");
    }
}

void SceneManager::Reset() {
    ClearTree(*root_);
    ClearTree(*persistent_);
    builders_.clear();
    pending_.reset();
    current_.clear();
    SceneLoaded.Clear();
    SceneClosing.Clear();
}

}  // namespace eng
