#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"

namespace eng {

// Easing curves: f(0) = 0 and f(1) = 1 for all of them (OutBack and OutElastic overshoot in
// between).
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack,
    OutBounce,
    OutElastic,
};
float Evaluate(Ease ease, float t);

// Restart: every cycle runs start -> end. Yoyo: cycles alternate start -> end, end -> start.
// Incremental: every cycle continues from where the last one ended by the same change.
enum class LoopType { Restart, Yoyo, Incremental };

namespace detail { struct TweenState; }

// A tween animates one value of a node over time. The factories start it at once; the builder
// calls configure it before its first frame (they may be chained in the same statement):
//
//     eng::Tween::Scale(popup, 1.0f, 0.3f).Ease(eng::Ease::OutCirc).Realtime(true);
//
// Values are read from the node when the tween begins (after its delay). A tween made during a
// frame first moves in the next one (so a 0.3 s tween at 0.1 s frames ends on the third frame
// after it was made). Tweens advance in World::Tick after the routines, on game time (or real time with Realtime(true)), and die
// with their node: destroying the node kills them without completing them.
// A Tween object is a handle; copies refer to the same tween; an empty handle does nothing.
class Tween {
public:
    Tween() = default;

    // ---- factories ----
    // anchoredPosition to `to`.
    static Tween Move(Node* node, Vec2 to, float duration);
    // localScale to `to` (a float scales both axes).
    static Tween Scale(Node* node, Vec2 to, float duration);
    static Tween Scale(Node* node, float to, float duration);
    // rotation (degrees) to `to`; with Relative(true) `to` is added to the current angle.
    static Tween Rotate(Node* node, float to, float duration);
    // Node opacity to `to`.
    static Tween Fade(Node* node, float to, float duration);
    // Damped random offsets around the starting value, ending exactly on it.
    // strength: largest offset (canvas units, scale units, degrees); vibrato: shakes per second;
    // randomness: 0..180 degrees of direction change away from straight back-and-forth.
    static Tween ShakePosition(Node* node, float duration, Vec2 strength, int vibrato = 10, float randomness = 90.0f);
    static Tween ShakePosition(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90.0f);
    static Tween ShakeScale(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90.0f);
    static Tween ShakeRotation(Node* node, float duration, float strength, int vibrato = 10, float randomness = 90.0f);
    // Generic values through a setter; the node only bounds the tween's life.
    static Tween Float(Node* node, float from, float to, float duration, std::function<void(float)> setter);
    static Tween Vec2To(Node* node, Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> setter);
    static Tween ColorTo(Node* node, Color from, Color to, float duration, std::function<void(Color)> setter);
    // Calls `fn` after `delay` seconds (a tween with no value).
    static Tween DelayedCall(Node* node, float delay, std::function<void()> fn);

    // Kills every tween of the node. complete = true first jumps each to its end value and
    // runs its OnComplete. Returns how many were killed.
    static int Kill(Node* node, bool complete = false);
    static int CountOf(const Node* node);

    // ---- builder ----
    // Seconds before the tween begins (once, not per loop).
    Tween& Delay(float seconds);
    // Default OutQuad; shakes ignore the curve.
    Tween& Ease(eng::Ease ease);
    // count: number of cycles (1 = once), -1 endless.
    Tween& Loops(int count, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> fn);
    // Runs on real time, unaffected by the time scale (dialog animations).
    Tween& Realtime(bool realtime = true);
    // The end value is the start value plus `to` (Move, Scale, Rotate, Fade).
    Tween& Relative(bool relative = true);

    // ---- control ----
    // Stops the tween where it is; with complete = true it first jumps to the end and calls
    // OnComplete (an endless tween completes its current cycle).
    void Kill(bool complete = false);
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    Node* Target() const;

private:
    Tween(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
    friend class TweenManager;
    // The state while this handle's tween still holds its slot (alive or not yet released).
    detail::TweenState* State() const;
    // A slot of the manager's store and the serial it had when this tween took it; a finished
    // tween's slot is given a new serial before it is used again. Serial 0: empty handle.
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

// Advances every tween; World::Tick calls Advance once per frame.
class TweenManager {
public:
    static void Advance(float gameDelta, float realDelta);
    static void KillAll();
    static int ActiveCount();
    // Puts a filled-in state on the list (its slot came from the store's spare ones).
    static Tween Add(detail::TweenState& state);
    static int KillOf(Node* node, bool complete);
    // Inline: screens ask it of every node they keep, frame after frame.
    static int CountOf(const Node* node) { return node ? node->tweenCount_ : 0; }
    // Bookkeeping of a node's live tweens, so destroying a node without tweens costs nothing.
    static void AdjustCount(Node* node, int delta);
};

inline int Tween::CountOf(const Node* node) { return TweenManager::CountOf(node); }

}  // namespace eng
