#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in a row, left to right, `Spacing()` apart.
class HorizontalLayout : public LinearLayout {
public:
    explicit HorizontalLayout(std::string name = "HorizontalLayout") : LinearLayout(std::move(name), true) {}
};

}  // namespace eng
