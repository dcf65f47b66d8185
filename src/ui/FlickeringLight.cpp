/*
 * Runs the flicker as a named routine, drawing a new random intensity after every wait.
 */
#include "ui/FlickeringLight.h"

#include "engine/core/Random.h"

FlickeringLight::FlickeringLight(std::string name) : Light2D(std::move(name)) {}

void FlickeringLight::ToggleFlicker(bool flick) {
    if (flick) {
        // The light keeps the last intensity drawn.
        StopRoutine(kRoutine);
    } else if (!IsFlickering()) {
        StartRoutine(kRoutine, Flicker());
    }
}

eng::Routine FlickeringLight::Flicker() {
    for (;;) {
        SetIntensity(eng::Random::Cosmetic().Range(minFlickerIntensity, maxFlickerIntensity));
        co_await eng::Wait(flickerSpeed);
    }
}
