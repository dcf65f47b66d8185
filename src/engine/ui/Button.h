#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Clickable.h"
#include "engine/ui/Image.h"

namespace eng {

// An image that can be tapped.
//
//   auto* play = menu->AddChild<eng::Button>("PlayButton");
//   play->Rect().sizeDelta = {480, 160};
//   play->SetTexture("Textures/Town/Button");
//   auto* caption = play->AddChild<eng::Label>("Label");
//   caption->Rect().Stretch();
//   caption->SetText("Play");
//   eng::Subscription sub(play->OnClick, play->OnClick.Subscribe([] { ... }));  // or keep the handle
//
// A button that is not interactable ignores taps (they are swallowed, not passed
// below) and is drawn dimmed. While pressed it is drawn a little smaller and springs
// back on release, on real time so a paused game still gives feedback. The shrink
// is a drawing effect only: the button's own scale stays free for the game's tweens.
class Button : public Image, public Clickable {
public:
    explicit Button(std::string name = "Button");

    Event<> OnClick;

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool Interactable() const override { return interactable_; }

    // Scale factor while pressed (1 turns the feedback off).
    float PressScale() const { return pressScale_; }
    void SetPressScale(float scale) { pressScale_ = scale; }
    // Multiplies the colour while not interactable.
    void SetDisabledTint(Color tint) { disabledTint_ = tint; }

    // Runs OnClick when interactable (what a landed tap does).
    void OnTap() override;
    void OnPointerDown() override;
    void OnPointerUp() override;
    bool IsPressed() const { return pressed_; }
    // The press shrink now (1 at rest).
    float DrawScale() const override { return feedback_; }

protected:
    Color DrawColor() const override;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    float pressScale_ = 0.92f;
    float feedback_ = 1.0f;
    Color disabledTint_{0.78f, 0.78f, 0.78f, 0.5f};
    Tween pressTween_;
};

}  // namespace eng
