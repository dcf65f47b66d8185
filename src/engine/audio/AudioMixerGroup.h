#pragma once

#include <string>

namespace eng {

// A named bus of the mixer. Every voice routed to it is scaled by its volume,
// so moving the group moves all of them at once.
class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    float Volume() const { return volume_; }
    void SetVolume(float volume);

private:
    std::string name_;
    float volume_ = 1.0f;
};

}  // namespace eng
