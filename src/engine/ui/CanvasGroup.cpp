/*
 * Answers whether a node may take taps or be hit by walking up from it until a group refuses or
 * cuts off the groups above.
 */
#include "engine/ui/CanvasGroup.h"

namespace eng {

bool CanvasGroup::AllowsInteraction(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (const auto* g = dynamic_cast<const CanvasGroup*>(n)) {
            if (!g->interactable_) return false;
            // Tested after the group's own switch, so ignoring parents never lifts its own
            // refusal.
            if (g->ignoreParentGroups_) return true;
        }
    }
    return true;
}

bool CanvasGroup::AllowsRaycasts(const Node& node) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (const auto* g = dynamic_cast<const CanvasGroup*>(n)) {
            if (!g->blocksRaycasts_) return false;
            if (g->ignoreParentGroups_) return true;
        }
    }
    return true;
}

}  // namespace eng
