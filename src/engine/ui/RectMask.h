#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace eng {

// Shows its children only inside its own rectangle (its canvas bounds when
// turned), and taps outside that rectangle do not reach them: the window of a
// scrolling list, a bar that fills from one side.
class RectMask : public Node {
public:
    explicit RectMask(std::string name = "RectMask") : Node(std::move(name)) {}
};

}  // namespace eng
