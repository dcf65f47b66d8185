#include "engine/ui/Toggle.h"

#include "engine/ui/TreeSearch.h"

namespace eng {
Toggle::Toggle(std::string name) : Image(std::move(name)) {}

void Toggle::SetIsOn(bool on, bool notify) {
    const bool changed = on != isOn_;
    isOn_ = on;
    Sync();
    if (changed && notify) OnValueChanged.Invoke(isOn_);
}

void Toggle::SetGraphic(Node* graphic) {
    graphic_ = graphic;
    Sync();
}

void Toggle::Sync() {
    // Only a node of our own subtree: a graphic elsewhere might be freed without us knowing.
    if (graphic_ && InSubtree(*this, graphic_)) graphic_->SetActive(isOn_);
}

void Toggle::OnTap() {
    if (!interactable_) return;
    SetIsOn(!isOn_);
}

}  // namespace eng
