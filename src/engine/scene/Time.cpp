#include "engine/scene/Time.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kDefaultMaximumDelta = 1.0f / 3.0f;
struct TimeState {
    float delta = 0.0f;
    float unscaledDelta = 0.0f;
    float scale = 1.0f;
    float maximumDelta = kDefaultMaximumDelta;
    double gameTime = 0.0;
    double realTime = 0.0;
    int64_t frames = 0;
};
TimeState g_time;
// Not part of TimeState: Reset puts the clock back, it does not end a frame in progress.
bool g_inFrame = false;
}  // namespace

float Time::DeltaTime() { return g_time.delta; }
float Time::UnscaledDeltaTime() { return g_time.unscaledDelta; }
float Time::TimeScale() { return g_time.scale; }
void Time::SetTimeScale(float scale) { g_time.scale = (std::isfinite(scale) && scale > 0.0f) ? scale : 0.0f; }
double Time::GameTime() { return g_time.gameTime; }
double Time::RealTime() { return g_time.realTime; }
int64_t Time::FrameCount() { return g_time.frames; }
float Time::MaximumDeltaTime() { return g_time.maximumDelta; }
void Time::SetMaximumDeltaTime(float seconds) {
    g_time.maximumDelta = (std::isfinite(seconds) && seconds > 0.0f) ? seconds : kDefaultMaximumDelta;
}
void Time::Reset() { g_time = TimeState{}; }
bool Time::InFrame() { return g_inFrame; }

void Time::BeginFrame(float realDeltaSeconds) {
    g_inFrame = true;
    // A clock going backwards or a NaN must not run timers in reverse.
    float real = std::isfinite(realDeltaSeconds) ? realDeltaSeconds : 0.0f;
    real = std::clamp(real, 0.0f, g_time.maximumDelta);
    g_time.unscaledDelta = real;
    g_time.delta = real * g_time.scale;
    g_time.realTime += real;
    g_time.gameTime += g_time.delta;
}

void Time::EndFrame() {
    ++g_time.frames;
    g_inFrame = false;
}

}  // namespace eng
