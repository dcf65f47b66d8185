#pragma once

// Clang tells of its address sanitizer only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GH_ADDRESS_SANITIZER 1
#endif
#endif

namespace eng {

// The allocator's side of memory. Pictures, their drawn copies and whole scenes
// come and go in large pieces among long-lived small blocks. Left to itself,
// glibc's malloc raises its threshold for mapping a block apart each time such
// a piece is freed, so later pictures land inside the heap between small
// blocks, and the holes they leave stay resident: a long session's size then
// climbs with every scene's different mix of sizes though nothing is leaked.
class Heap {
public:
    // Blocks of at least this many bytes are mapped apart and unmapped when freed:
    // pictures at display size and their full-window copies. The drawing's own
    // scratch blocks (a few megabytes, freed within the frame) stay below, so
    // they reuse the heap instead of costing fresh pages every frame (a lower
    // threshold measured a few times more page faults and about 5-10 % more
    // processor time in a long session, for 5 % less resident memory).
    static constexpr int kMapApartBytes = 4 * 1024 * 1024;
    // Free memory at the top of the heap kept between scene changes (the
    // scene change's trim gives it back), so that frames growing and shrinking
    // the heap's top do not give pages back and fault them in again.
    static constexpr int kKeepAtTopBytes = 64 * 1024 * 1024;

    // Keeps the thresholds at kMapApartBytes and kKeepAtTopBytes for the rest of the
    // run (call it once, at start-up, before the first picture is decoded).
    static void MapLargeBlocksApart();
    // Returns the free pages of every arena to the system (the game goes on
    // using the same heap). Costs a walk of the free lists (a few milliseconds
    // late in a session): call it when a frame may take longer anyway (behind
    // the curtain of a scene change), not per frame. Returns whether the
    // allocator could give anything back.
    static bool ReturnFreePages();
    // Whether glibc's malloc is the one in use: the sanitizers bring their own,
    // which none of the above changes and whose figures malloc's statistics
    // do not show.
    static constexpr bool GlibcAllocator() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(GH_ADDRESS_SANITIZER)
        return true;
#else
        return false;
#endif
    }
};

}  // namespace eng
