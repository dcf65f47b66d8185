#pragma once
// A picture of a screen's scenery: placed by its centre from the bottom-left
// corner, kept in proportion, and never in the way of a tap.

#include <string>

#include "engine/scene/Math.h"

namespace eng {
class Image;
class Node;
}  // namespace eng

eng::Image* DecorPicture(eng::Node& parent, const std::string& name, const std::string& texture, eng::Vec2 size);
