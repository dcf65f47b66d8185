#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"

namespace eng {

// Whether `target` is somewhere below `root`. Searched from the top, so a pointer
// to a node that has been destroyed and freed is compared, never followed.
inline bool InSubtree(const Node& root, const Node* target) {
    for (const auto& c : root.Children())
        if (c.get() == target || InSubtree(*c, target)) return true;
    return false;
}

// Whether the node still lives under the scene root or the persistent root.
inline bool InLiveScene(const Node* target) {
    if (!target) return false;
    SceneManager& scenes = SceneManager::Instance();
    return &scenes.Root() == target || &scenes.PersistentRoot() == target || InSubtree(scenes.Root(), target) ||
           InSubtree(scenes.PersistentRoot(), target);
}

}  // namespace eng
