/*
 * Adds tapping to an image: pointer down and up tween feedback_, which DrawScale hands to drawing,
 * while OnTap raises the click separately.
 */
#include "engine/ui/Button.h"

namespace eng {

namespace {
constexpr float kPressSeconds = 0.06f;
constexpr float kReleaseSeconds = 0.1f;
}  // namespace

Button::Button(std::string name) : Image(std::move(name)) {}

void Button::OnTap() {
    if (!interactable_) return;
    OnClick.Invoke();
}

void Button::OnPointerDown() {
    if (!interactable_ || pressed_) return;
    pressed_ = true;
    if (pressScale_ == 1.0f) return;
    // Both tweens write feedback_, so the old one has to end first.
    pressTween_.Kill();
    pressTween_ = Tween::Float(this, feedback_, pressScale_, kPressSeconds, [this](float v) { feedback_ = v; })
                      .Realtime(true);
}

void Button::OnPointerUp() {
    // Checks the press, not interactable_, so a button disabled while held still springs back.
    if (!pressed_) return;
    pressed_ = false;
    if (pressScale_ == 1.0f) return;
    pressTween_.Kill();
    pressTween_ = Tween::Float(this, feedback_, 1.0f, kReleaseSeconds, [this](float v) { feedback_ = v; })
                      .Ease(eng::Ease::OutBack)
                      .Realtime(true);
}

Color Button::DrawColor() const {
    const Color c = GetColor();
    if (interactable_) return c;
    // White under the default tint is drawn as 0.78 grey at half its alpha.
    return Color{c.r * disabledTint_.r, c.g * disabledTint_.g, c.b * disabledTint_.b, c.a * disabledTint_.a};
}

}  // namespace eng
