#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in a column, top to bottom, `Spacing()` apart.
class VerticalLayout : public LinearLayout {
public:
    explicit VerticalLayout(std::string name = "VerticalLayout") : LinearLayout(std::move(name), false) {}
};

}  // namespace eng
