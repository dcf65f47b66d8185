/*
 * Translates controller buttons and stick movement into key names, latching the stick so that one
 * push yields one key.
 */
#include "engine/ui/GamepadKeys.h"

#include <cmath>

namespace eng {

std::string GamepadKeys::KeyForButton(std::string_view button) {
    if (button == "dpup") return "Up";
    if (button == "dpdown") return "Down";
    if (button == "dpleft") return "Left";
    if (button == "dpright") return "Right";
    if (button == "a") return "Return";
    if (button == "b" || button == "back") return "Escape";
    if (button == "start") return "Menu";
    return {};
}

std::string GamepadKeys::Stick(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return {};
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    if (ax < kCentred && ay < kCentred) {
        held_.clear();
        return {};
    }
    // While a key is held, swinging from left to up yields nothing until both axes drop below 0.3.
    // A tie such as 0.7, 0.7 goes to the horizontal axis.
    if (!held_.empty() || (ax < kPushed && ay < kPushed)) return {};
    held_ = ax >= ay ? (x < 0 ? "Left" : "Right") : (y < 0 ? "Up" : "Down");
    return held_;
}

}  // namespace eng
