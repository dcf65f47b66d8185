/*
 * Clamps a bus volume to [0, 1], with NaN or infinity becoming silence.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace eng {

void AudioMixerGroup::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

}  // namespace eng
