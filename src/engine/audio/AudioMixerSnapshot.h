#pragma once

#include <map>
#include <string>

namespace eng {

// A mixer state: the volume each named group should have. Groups it does not
// name keep whatever volume they have when the mixer moves to it.
class AudioMixerSnapshot {
public:
    AudioMixerSnapshot() = default;
    AudioMixerSnapshot(std::string name, std::map<std::string, float> volumes)
        : name_(std::move(name)), volumes_(std::move(volumes)) {}

    const std::string& Name() const { return name_; }
    const std::map<std::string, float>& Volumes() const { return volumes_; }
    void SetVolume(const std::string& group, float volume) { volumes_[group] = volume; }

private:
    std::string name_;
    std::map<std::string, float> volumes_;
};

}  // namespace eng
