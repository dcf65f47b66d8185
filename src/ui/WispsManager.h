#pragma once

#include <string>
#include <vector>

#include "engine/scene/Math.h"
#include "engine/scene/Node.h"

// Hands out wandering destinations for the floating wisps: never the same point twice
// in a row.
class WispsManager : public eng::Node {
public:
    explicit WispsManager(std::string name = "WispsManager", std::vector<eng::Vec2> points = {});

    // The previous destination becomes the current one, and a new one, different from it,
    // is drawn uniformly from `destinations`. With no point to choose from it logs an error
    // and stays where it is; with no point different from the current one it logs a warning
    // and returns that point rather than drawing forever.
    eng::Vec2 GetNextDestination();

    std::vector<eng::Vec2> destinations;
    eng::Vec2 current{0.0f, 0.0f};
    eng::Vec2 next{0.0f, 0.0f};
};
