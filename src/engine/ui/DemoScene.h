#pragma once

#include "engine/scene/Node.h"

namespace eng {

// A small scene that shows the engine works: a title that pulses (a looping
// tween), a button that counts taps and bursts sparkles, and a vignette light.
// The app shows it until the game registers its own scenes.
class DemoScene {
public:
    static constexpr const char* kName = "Demo";
    // Builds the scene's content under root.
    static void Build(Node& root);
    // Registers Build under kName with the SceneManager.
    static void Register();
};

}  // namespace eng
