#pragma once

#include <cstdint>

namespace eng {

// The frame's clock. World::Tick is the only writer (besides the setters below); everything
// else reads it. Game time follows the time scale, real time does not.
class Time {
public:
    // Scaled seconds of the current frame (real delta x time scale).
    static float DeltaTime();
    // Real seconds of the current frame after clamping to MaximumDeltaTime.
    static float UnscaledDeltaTime();
    static float TimeScale();
    // Negative values are taken as 0 (everything on game time stands still).
    static void SetTimeScale(float scale);
    // Seconds since the last Reset: game time (scaled) and real time (unscaled).
    static double GameTime();
    static double RealTime();
    // Number of completed World::Tick calls since the last Reset.
    static int64_t FrameCount();

    // A long hitch (a debugger break, a slow load) is clamped to this many seconds so timers do
    // not jump. Default 1/3 s.
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);

    // Back to frame 0, time scale 1, default clamp. Tests call it through World::Reset.
    static void Reset();

    // True between BeginFrame and EndFrame, i.e. while World::Tick runs. Kept with the clock so
    // routines, tweens and scene loads can ask it without including the frame loop.
    static bool InFrame();

    // Called by World::Tick at the start of a frame.
    static void BeginFrame(float realDeltaSeconds);
    static void EndFrame();
};

}  // namespace eng
