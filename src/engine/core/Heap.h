#pragma once

#include <cstddef>

namespace eng {

// The allocator's side of memory. Pictures, sounds and whole scenes are freed in
// large pieces at a scene change, among long-lived small blocks; the allocator
// keeps such freed pages mapped for reuse, so without a trim a long session's
// resident size climbs with every scene's different mix of sizes even though
// nothing is leaked.
class Heap {
public:
    // Returns the free pages of every arena to the system (the game goes on
    // using the same heap). Costs a walk of the free lists: call it when a frame
    // may take longer anyway (behind the curtain of a scene change), not per frame.
    // Returns whether the allocator could give anything back.
    static bool ReturnFreePages();
};

}  // namespace eng
