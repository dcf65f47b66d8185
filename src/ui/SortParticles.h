#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

// A layout aid for looking at effects side by side: before its first frame it lines the
// listed elements up, each 20 units to the right of the one before, on the zero line.
class SortParticles : public eng::Node {
public:
    explicit SortParticles(std::string name = "SortParticles", std::vector<eng::Node*> elements = {});

    std::vector<eng::Node*> particles;

protected:
    void Start() override;
};
