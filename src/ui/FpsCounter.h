#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "engine/ui/Label.h"

// A frame-rate readout kept in the scene for developers. It hides its label when it is
// created and shows nothing in the game.
class FpsCounter : public eng::Node {
public:
    explicit FpsCounter(std::string name = "FpsCounter");

    eng::Label* FpsText() const { return _fpsText; }
    float HudRefreshRate() const { return _hudRefreshRate; }
    bool ShowCounter() const { return _showCounter; }

protected:
    void Awake() override;

private:
    eng::Label* _fpsText = nullptr;
    float _hudRefreshRate = 1.0f;
    bool _showCounter = false;
    [[maybe_unused]] float _timer = 0.0f;
};
