/*
 * Turns focus and visibility events into one background state: Handle records a flag, and Apply
 * holds or resumes game time and sound when the combined result changes.
 */
#include "engine/ui/AppActivity.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/ui/Platform.h"

namespace eng {

AppActivity::~AppActivity() {
    // A loop that ends in the background leaves the engine as it found it.
    focused_ = true;
    visible_ = true;
    Apply();
}

bool AppActivity::Handle(const PlatformEvent& event) {
    switch (event.type) {
        case PlatformEvent::Type::FocusLost: focused_ = false; break;
        case PlatformEvent::Type::FocusGained: focused_ = true; break;
        case PlatformEvent::Type::Hidden: visible_ = false; break;
        case PlatformEvent::Type::Shown: visible_ = true; break;
        default: return false;
    }
    Apply();
    return true;
}

void AppActivity::Apply() {
    const bool background = !focused_ || !visible_;
    // Acts on changes only. Losing focus at scale 2 saves 2 and sets 0; if Hidden follows, a
    // second pass would save that 0 and time would stay stopped on return.
    if (background == paused_) return;
    paused_ = background;
    if (paused_) {
        timeScale_ = Time::TimeScale();
        Time::SetTimeScale(0.0f);
    } else {
        Time::SetTimeScale(timeScale_);
    }
    if (AudioDevice::HasCurrent()) AudioDevice::Current().SetSuspended(paused_);
    Log::Info(paused_ ? "The game went to the background: sound and game time hold"
                      : "The game is back in front: sound and game time go on");
}

}  // namespace eng
