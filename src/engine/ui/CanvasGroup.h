#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

// Opacity and input switches for a whole subtree (dialogs use one each).
//
// - Alpha is the node's own opacity (so Tween::Fade on the group fades it).
// - Not interactable: nothing inside takes taps; taps that land on its images are
//   still swallowed when it blocks raycasts.
// - Not blocking raycasts: taps pass through the whole subtree to what is below.
// - IgnoreParentGroups: the switches of enclosing groups stop here.
class CanvasGroup : public Node {
public:
    explicit CanvasGroup(std::string name = "CanvasGroup") : Node(std::move(name)) {}

    float Alpha() const { return Opacity(); }
    void SetAlpha(float alpha) { SetOpacity(alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha)); }

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool GroupBlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    // Whether groups from `node` up allow it to take taps / be hit.
    static bool AllowsInteraction(const Node& node);
    static bool AllowsRaycasts(const Node& node);

private:
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace eng
