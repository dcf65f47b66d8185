// Choosing the output at start-up: the sound card if there is one, OpenAL's
// null output on machines without one, and silence when even that fails.

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/openal/OpenAlAudioDevice.h"
#include "engine/backend/recording/SilentAudioDevice.h"

namespace eng {

namespace {

// OpenAL Soft picks its driver once, when first used, so the null driver has
// to be chosen before the first open. Without any playback route the default
// open would only fail (and fill stderr with ALSA complaints).
bool HasPlaybackRoute() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (std::getenv("PULSE_SERVER") != nullptr) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const fs::path dir(runtime);
        if (fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec)) return true;
    }
    for (const auto& entry : fs::directory_iterator("/dev/snd", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("pcmC", 0) == 0 && !name.empty() && name.back() == 'p') return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open() {
    const bool driverChosen = std::getenv("ALSOFT_DRIVERS") != nullptr;
    return OpenFirst({
        {"the default sound device",
         [driverChosen]() -> std::unique_ptr<AudioDevice> {
             if (!driverChosen && !HasPlaybackRoute()) return nullptr;
             return OpenAlAudioDevice::TryOpen(nullptr);
         }},
        {"OpenAL's null output",
         []() -> std::unique_ptr<AudioDevice> {
             if (OpenAlAudioDevice::LibraryStarted()) return OpenAlAudioDevice::TryOpen("No Output");
             setenv("ALSOFT_DRIVERS", "null", 1);
             return OpenAlAudioDevice::TryOpen(nullptr);
         }},
        {"a silent device", []() -> std::unique_ptr<AudioDevice> { return std::make_unique<SilentAudioDevice>(); }},
    });
}

}  // namespace eng
