#pragma once

#include <string>
#include <string_view>

namespace eng {

// A game controller speaks the keyboard's language, so every screen that
// answers keys answers a controller too: the D-pad and the left stick are the
// arrow keys, A is Return (press), B is Escape (back) and Start is "Menu"
// (the settings).
class GamepadKeys {
public:
    // SDL's controller button names ("a", "b", "start", "dpup", ...). Empty for
    // buttons the game does not use.
    static std::string KeyForButton(std::string_view button);

    // The stick counts as pushed past this share of its travel, and as back in
    // the middle below the lower share, so a resting stick does not wander.
    static constexpr float kPushed = 0.6f;
    static constexpr float kCentred = 0.3f;

    // Feeds the left stick's position (-1..1 each way, y down). Returns the key
    // of a new push ("Left", "Up", ...) or empty while held or centred: one
    // step per push, like a D-pad press.
    std::string Stick(float x, float y);

private:
    std::string held_;
};

}  // namespace eng
