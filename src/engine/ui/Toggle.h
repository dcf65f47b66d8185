#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/ui/Clickable.h"
#include "engine/ui/Image.h"

namespace eng {

// An on/off switch: the image is its background, `Graphic` (usually a child
// checkmark) is shown while on.
//
//   auto* music = panel->AddChild<eng::Toggle>("MusicToggle");
//   music->SetGraphic(music->AddChild<eng::Image>("Checkmark"));
//   music->SetIsOn(true, /*notify*/ false);
//   music->OnValueChanged.Subscribe([](bool on) { ... });
class Toggle : public Image, public Clickable {
public:
    explicit Toggle(std::string name = "Toggle");

    // Raised with the new value whenever it changes.
    Event<bool> OnValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);

    Node* Graphic() const { return graphic_; }
    // The node shown while on (a descendant of the toggle; it is not owned separately).
    void SetGraphic(Node* graphic);

    bool IsInteractable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    bool Interactable() const override { return interactable_; }

    void OnTap() override;

private:
    void Sync();

    bool isOn_ = false;
    bool interactable_ = true;
    Node* graphic_ = nullptr;
};

}  // namespace eng
