#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/SingletonSlot.h"

namespace eng {

class Node;

// Owns the frame. One Tick, in this order:
//  1. clamp the real delta to [0, Time::MaximumDeltaTime()], game delta = real x time scale;
//  2. MainThread::Pump (work posted from other threads);
//  3. Start for every node present at the start of the frame that is active in the hierarchy
//     and not started yet;
//  4. Update(game delta) for those nodes once started (active, not destroyed); nodes created
//     during this frame get their Start and first Update in the next one;
//  5. routines: waits in game seconds use the game delta, real-time waits the real delta;
//  6. tweens (real-time tweens on the real delta);
//  7. deferred destroys (OnDestroy children first, then the memory);
//  8. a pending scene load (SceneManager::Load).
// Tests drive it as a manual clock: Tick(fixed delta) or Advance(seconds).
class World {
public:
    static void Tick(float realDeltaSeconds);
    // Ticks in steps of `step` real seconds until `seconds` have passed (the last step is
    // shortened). Returns the number of ticks.
    static int Advance(float seconds, float step = 1.0f / 60.0f);
    // Everything back to the start: scene and persistent roots emptied (OnDestroy runs),
    // tweens killed, scene registrations dropped, Time reset. For tests, and at shutdown for an
    // orderly teardown (nothing is torn down at exit otherwise).
    static void Reset();
    // True while Tick runs.
    static bool InTick();
    // A world that is known never to be drawn (the balance simulator) may skip work whose
    // only result is a picture: particles then keep their counts and timelines (what the
    // rules and routines can see) but not where each one is. Set it before the first node
    // of that world exists; Reset clears it.
    static void SetNeverDrawn(bool neverDrawn);
    static bool NeverDrawn();

private:
    // Frees what Node::Destroy queued during the frame.
    static void RunDeferredDestroys();
    // Makes the frame's list anew: every node of both trees that is not destroyed, parents
    // before children, in child order, filed for the frame's phases. A subtree in which
    // nothing changed since the last list is taken from it whole, with its filing.
    static void RebuildFrameList();
    // The same when only one node's children changed: lists that node's subtree alone.
    static bool RebuildSubtree();
    static void Refile(Node& node, bool walkChildren);
    // Lists a subtree that was not in the last list (nothing of it was: see Refile).
    static void Walk(Node& node);
    static void WalkNew(Node& node);
    static void Place(Node& node);
    // Places [first, first + count) of the last list go next, as they stand; runs that
    // follow each other there are copied as one, when something else is listed or at the end.
    static void QueueRun(size_t first, size_t count);
    static void FlushRun();
    static void CopyRun();
    // Queues an unchanged subtree's places in the last list for copying; false when the
    // node was not in it.
    static bool TakeUnchanged(Node& node);
};

}  // namespace eng
