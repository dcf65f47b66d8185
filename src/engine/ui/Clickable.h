#pragma once

#include "engine/scene/Math.h"

namespace eng {

// Widgets that take taps (Button, Toggle, Dropdown) implement this next to Node.
// A tap that lands on a plain Image inside one of them goes to the nearest one
// above that image, as a tap on a button's icon clicks the button. The press
// hooks give feedback between finger down and finger up.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual void OnPointerDown() {}
    // Always follows OnPointerDown, whether or not the tap then lands.
    virtual void OnPointerUp() {}
    // The finger moved by `delta` canvas units while pressed on this widget.
    virtual void OnPointerDrag(Vec2 /*delta*/) {}
};

}  // namespace eng
