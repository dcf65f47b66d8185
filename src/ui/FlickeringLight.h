#pragma once

#include <string>

#include "engine/scene/Routine.h"
#include "engine/ui/Light2D.h"

// A 2D light whose intensity can jump around like a torch flame. Nothing starts the
// flicker on its own; the scene binds ToggleFlicker to its switch.
class FlickeringLight : public eng::Light2D {
public:
    explicit FlickeringLight(std::string name = "FlickeringLight");

    // The switch is bound as "flicker off": true stops the flicker, false starts it
    // (starting an already running flicker changes nothing).
    void ToggleFlicker(bool flick);
    bool IsFlickering() const { return IsRoutineRunning(kRoutine); }

    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    float flickerSpeed = 0.035f;  // seconds between two intensity changes

private:
    static constexpr const char* kRoutine = "Flicker";
    eng::Routine Flicker();
};
