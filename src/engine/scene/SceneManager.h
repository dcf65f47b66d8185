#pragma once

#include <cstdint>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Node.h"

namespace eng {

// Scenes by name. A scene is whatever its builder puts under Root(); objects that must outlive
// the scene move to PersistentRoot() (Node::KeepAcrossScenes).
class SceneManager {
public:
    using Builder = std::function<void(Node& root)>;

    static SceneManager& Instance();

    // Registers (or replaces) the builder of a scene.
    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    // Asks for the scene to replace the current one at the end of this frame (the last request
    // of a frame wins). An unknown name is logged as an error and changes nothing. Returns
    // whether the request was taken.
    bool Load(std::string_view name);
    // Replaces the scene at once (start-up, tests). Asked during a Tick it waits for the end
    // of the frame like Load (and logs a warning).
    bool LoadImmediately(std::string_view name);
    bool IsLoadPending() const { return pending_.has_value(); }
    // Empty before the first load.
    const std::string& CurrentName() const { return current_; }
    // Scenes built so far (a scene loaded again counts again).
    uint64_t LoadCount() const { return loads_; }

    // The current scene's root (stretched over the canvas) and the root of kept objects.
    // Both are drawn and ticked: the scene first, the persistent objects above it.
    Node& Root() { return *root_; }
    Node& PersistentRoot() { return *persistent_; }

    // Raised with the scene's name after its builder ran (its objects exist and are awake,
    // none has started yet).
    Event<const std::string&> SceneLoaded;
    // Raised with the outgoing scene's name when it is replaced by a load: every OnDestroy
    // of it has run and its routines are gone, its nodes not freed yet. A handler may take
    // nodes out with Reclaim to use them again in a later scene.
    Event<const std::string&> SceneClosing;
    // Only from a SceneClosing handler: takes `node` (of the closing scene) out of its parent
    // and makes it and everything under it a node that was never destroyed: awake but not
    // started, as a node just made, and out of every scene until it is given a parent
    // again. nullptr for a node outside the closing scene or when no scene is closing.
    std::unique_ptr<Node> Reclaim(Node& node);

    // Called by World::Tick after the deferred destroys.
    void ProcessPendingLoad();
    // Empties both roots (OnDestroy runs) and drops the registrations and the current name.
    void Reset();

private:
    SceneManager();
    void Replace(const std::string& name);
    // Frees everything under `root` after running its OnDestroys; `closing`, when given, is
    // the scene whose SceneClosing is raised in between.
    void ClearTree(Node& root, const std::string* closing = nullptr);
    static void Revive(Node& node);

    std::map<std::string, Builder, std::less<>> builders_;
    std::optional<std::string> pending_;
    uint64_t loads_ = 0;
    std::string current_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<Node> persistent_;
    bool closing_ = false;
};

}  // namespace eng
